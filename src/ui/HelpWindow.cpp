/*
 * Turns the localised help text into a scrolling column of paragraphs and tappable links. Init
 * runs once: MarkLinks wraps each address in tags on a new line, Blocks cuts the result into one
 * block per line, and AddParagraph or AddLink makes a row from a template for each.
 * LayoutCoroutine refreshes the scroll view a frame later, when the rows exist. SetParts has to
 * come before Awake, which connects the closing swipe, and before Init.
 */
#include "src/ui/HelpWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Regex.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/BrowserWrapper.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/SwipeReceiver.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <optional>
#include <string_view>

namespace {
constexpr const char* LinkRowPattern = "(?<text>[^~]*)<a>(?<url>[^~]+)</a>";

// The search resumes at the same index because the erase moves the rest of the text there. An
// empty search string would loop forever.
void EraseAll(std::string& text, std::string_view what)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// Builds a new string and resumes after the replaced piece, so a replacement that contains the
// search string is not replaced again. The search string must not be empty.
std::string ReplaceAll(const std::string& text, std::string_view what, std::string_view with)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out.append(with);
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Takes the centring tags out; true when there were any.
bool TakeCentre(std::string& text)
{
    if (text.find("<center>") == std::string::npos) return false;
    EraseAll(text, "<center>");
    EraseAll(text, "</center>");
    return true;
}

std::string TrimLineFeeds(const std::string& text)
{
    const std::size_t first = text.find_first_not_of('\n');
    // Text made only of line feeds ends here; substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of('\n') - first + 1);
}
}  // namespace

std::string HelpWindow::MarkLinks(std::string text)
{
    static const Regex links(LinkPattern);
    const std::vector<RegexMatch> matches = links.Matches(text);
    // Goes from the last match to the first, so that insertions do not shift the indexes of
    // matches still to come. With a link X at index 4, "See X" becomes "See ", a line feed and
    // "<a>X</a>".
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        // The closing tag goes in first, while the start index of the match still holds.
        text.insert(match->Index() + match->Length(), "</a>");
        const bool startsLine = match->Index() == 0 || text[match->Index() - 1] == '\n';
        text.insert(match->Index(), startsLine ? "<a>" : "\n<a>");
    }
    return text;
}

// The marked text "a", an empty line and "<a>u</a>" give two blocks, paragraph "a" and link "u".
// Each pass moves start beyond the line's end, so the loop also stops when there is no final line
// feed.
std::vector<HelpWindow::Block> HelpWindow::Blocks(const std::string& markedText)
{
    static const Regex linkRow(LinkRowPattern);
    std::vector<Block> blocks;
    std::size_t start = 0;
    while (start <= markedText.size()) {
        std::size_t end = markedText.find('\n', start);
        if (end == std::string::npos) end = markedText.size();
        std::string piece = markedText.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        Block block;
        if (piece.find("<a>") == std::string::npos) {
            block.centred = TakeCentre(piece);
            // "<br>" is replaced only after the split and the trim, so it breaks a line inside the
            // paragraph instead of starting a new block.
            block.text = ReplaceAll(TrimLineFeeds(piece), "<br>", "\n");
        } else {
            const std::optional<RegexMatch> match = linkRow.Match(piece);
            if (!match) continue;   // "<a>" with no address after it
            block.kind = Block::Kind::Link;
            block.text = match->Group("url").value_or("");
            // Centring tags caught within the address are taken out here, as this text is also
            // what gets opened.
            block.centred = TakeCentre(block.text);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void HelpWindow::SetParts(const Parts& parts)
{
    m_scrollRect = parts.scrollRect;
    m_helpText = parts.helpText;
    m_paragraphTemplate = parts.paragraphTemplate;
    m_linkTemplate = parts.linkTemplate;
    m_logo = parts.logo;
    m_swipeReceiver = parts.swipeReceiver;
}

void HelpWindow::Awake()
{
    SwipeReceiver* swipe = m_swipeReceiver.Get();
    if (!swipe) return;
    Handle<HelpWindow> self = this;
    // The token is kept so that OnDestroy can remove exactly this subscription.
    m_swipeToken = swipe->OnSwipeRight.Subscribe([self] {
        if (HelpWindow* window = self.Get()) window->CloseButtonClick();
    });
}

void HelpWindow::OnDestroy()
{
    if (SwipeReceiver* swipe = m_swipeReceiver.Get()) swipe->OnSwipeRight.Unsubscribe(m_swipeToken);
}

void HelpWindow::Init()
{
    // Rows are added and never removed, so a second run would show the whole text twice.
    if (m_inited) return;
    m_inited = true;
    StartRoutine(LayoutCoroutine());
    if (ScrollRect* scroll = m_scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);

    const std::string text = MarkLinks(LocalizationManager::Instance().GetString("help_text"));
    for (const Block& block : Blocks(text)) {
        if (block.kind == Block::Kind::Paragraph) AddParagraph(block);
        else AddLink(block);
    }
    if (GameObject* logo = m_logo.Get()) logo->GetTransform().SetAsLastSibling();
}

void HelpWindow::AddParagraph(const Block& block)
{
    // The help text serves only to find the parent under which the rows are made.
    const Text* model = m_helpText.Get();
    Transform* parent = model ? model->GetTransform().GetParent() : nullptr;
    GameObject* made = parent ? Templates::Instantiate(m_paragraphTemplate, parent) : nullptr;
    Text* paragraph = made ? made->GetComponentInChildren<Text>(true) : nullptr;
    if (!paragraph) {
        Log::Error("ui: the help window cannot make a paragraph; its text is left out");
        return;
    }
    made->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    made->SetActive(true);
    if (block.centred) paragraph->SetAlignment(TextAnchor::UpperCenter);
    paragraph->SetText(block.text);
    // Set last, so that Arabic text is aligned right even when the block asked for centring.
    if (LocalizationManager::Instance().GetCurrentLanguage() == DeviceLanguage::Arabic)
        paragraph->SetAlignment(TextAnchor::MiddleRight);
}

void HelpWindow::AddLink(const Block& block)
{
    const Text* model = m_helpText.Get();
    Transform* parent = model ? model->GetTransform().GetParent() : nullptr;
    GameObject* made = parent ? Templates::Instantiate(m_linkTemplate, parent) : nullptr;
    Text* label = made ? made->GetComponentInChildren<Text>(true) : nullptr;
    Button* button = made ? made->GetComponentInChildren<Button>(true) : nullptr;
    if (!label || !button) {
        Log::Error("ui: the help window cannot make a link row for \"" + block.text + "\"; it is left out");
        return;
    }
    made->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    made->SetActive(true);
    if (block.centred) label->SetAlignment(TextAnchor::UpperCenter);
    label->SetText(block.text);
    // Copied into the handler, because the block lives only as long as the loop in Init.
    const std::string url = block.text;
    button->onClick.Subscribe([url] { BrowserWrapper::OpenUrl(url); });
}

Routine HelpWindow::LayoutCoroutine()
{
    co_await WaitFrame();
    // Hidden and shown again, the scroll view lays its grown content out anew.
    if (ScrollRect* scroll = m_scrollRect.Get()) {
        scroll->GetGameObject().SetActive(false);
        scroll->GetGameObject().SetActive(true);
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

// Also handles the right swipe, which therefore counts as a back button in the analytics and plays
// the click.
void HelpWindow::CloseButtonClick()
{
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
