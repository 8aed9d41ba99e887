/*
 * Scrambles text by XOR with a repeating key kept in the settings store. The Crypt overloads all
 * end in CryptWithKey, which reads the key anew on each call and encodes it the same way as the
 * text; Algorithm then combines the two and decodes the result. A text comes back only under the
 * key and encoding it was scrambled with.
 */
#include "src/core/CryptoScript.h"

#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"

namespace {
// The default key, joined at run time from its pieces as it always was.
std::string DefaultKey()
{
    return std::string("mo") + "ndr" + "ake" + "-co" + "lour" + std::to_string(1024);
}

std::vector<std::uint8_t> Encode(const std::string& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) return {text.begin(), text.end()};
    // Latin-1: code points up to 255 are one byte; anything else becomes "?".
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes.push_back(lead);
            ++i;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // For the bytes C3 A9, 0x03 shifted by six gives 0xC0, and adding 0x29 makes 0xE9, one
            // Latin-1 byte. Two-byte sequences reach 0x7FF, hence the check against 0xFF.
            const unsigned codePoint = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            bytes.push_back(codePoint <= 0xFF ? static_cast<std::uint8_t>(codePoint) : '?');
            i += 2;
        } else {
            // A longer sequence gives a single "?", because the loop below passes over its
            // continuation bytes.
            bytes.push_back('?');
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
    }
    return bytes;
}

std::string Decode(std::span<const std::uint8_t> bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) return {bytes.begin(), bytes.end()};
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            // Reverses the two-byte case of Encode: 0xE9 becomes C3 A9.
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

std::string CryptWithKey(std::span<const std::uint8_t> bytes, TextEncoding encoding)
{
    const std::string key = CryptoScript::Key();
    const std::vector<std::uint8_t> password = Encode(key, encoding);
    // The key's length in characters, as the scrambler always counted it.
    int characters = 0;
    // Only bytes that start a character count, so under Utf8 a key with multi-byte characters is
    // used only in part. Counting bytes instead would change the result for such keys, and texts
    // already scrambled with them would no longer come back.
    for (unsigned char c : key)
        if ((c & 0xC0) != 0x80) ++characters;
    return CryptoScript::Algorithm(bytes, password, characters, encoding);
}
}  // namespace

std::string CryptoScript::Key()
{
    SettingsStore& store = SettingsStore::Shared();
    if (store.HasKey(KeySetting)) {
        std::string stored = store.GetString(KeySetting);
        // An empty stored key counts as none, which also keeps a length of zero away from
        // Algorithm.
        if (!stored.empty()) return stored;
    }
    return DefaultKey();
}

void CryptoScript::SetKey(const std::string& key) { SettingsStore::Shared().SetString(KeySetting, key); }

std::string CryptoScript::Crypt(const std::string& text) { return Crypt(text, TextEncoding::Utf8); }

std::string CryptoScript::Crypt(std::span<const std::uint8_t> bytes) { return Crypt(bytes, TextEncoding::Utf8); }

std::string CryptoScript::Crypt(const std::string& text, TextEncoding encoding)
{
    const std::vector<std::uint8_t> bytes = Encode(text, encoding);
    return CryptWithKey(bytes, encoding);
}

std::string CryptoScript::Crypt(std::span<const std::uint8_t> bytes, TextEncoding encoding)
{
    return CryptWithKey(bytes, encoding);
}

std::string CryptoScript::Algorithm(std::span<const std::uint8_t> text, std::span<const std::uint8_t> password,
                                    int passworLength, TextEncoding encoding)
{
    // The length is the divisor of the modulo below and bounds the index into password, so zero or
    // more than its size must not get through.
    if (passworLength <= 0 || static_cast<std::size_t>(passworLength) > password.size()) {
        Log::Error("core: scrambler key length " + std::to_string(passworLength) + " does not fit a key of " +
                   std::to_string(password.size()) + " bytes; the text is left unscrambled");
        return Decode(text, encoding);
    }
    std::vector<std::uint8_t> scrambled(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        scrambled[i] = text[i] ^ password[i % static_cast<std::size_t>(passworLength)];
    return Decode(scrambled, encoding);
}
