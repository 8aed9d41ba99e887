#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How text becomes bytes and back for the scrambler.
enum class TextEncoding { Utf8, Latin1 };

// A repeating-key XOR scrambler: running a text through twice gives it back.
// The key is a setting ("crypto_key" in the settings store); until one is
// stored it is the game's default key. Scrambled bytes are handed back as they
// are (a std::string holds any bytes), so nothing is lost to decoding.
class CryptoScript {
public:
    static std::string Crypt(const std::string& text);
    static std::string Crypt(std::span<const std::uint8_t> bytes);
    static std::string Crypt(const std::string& text, TextEncoding encoding);
    static std::string Crypt(std::span<const std::uint8_t> bytes, TextEncoding encoding);

    // Byte i of the result is text byte i XOR password byte (i mod passworLength),
    // decoded with the encoding. A length outside the password is logged and
    // the text comes back unscrambled.
    static std::string Algorithm(std::span<const std::uint8_t> text, std::span<const std::uint8_t> password,
                                 int passworLength, TextEncoding encoding);

    static constexpr const char* KeySetting = "crypto_key";
    static std::string Key();
    static void SetKey(const std::string& key);
};
