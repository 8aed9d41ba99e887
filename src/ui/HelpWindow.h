#pragma once
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/ui/BaseWindow.h"

#include <string>
#include <vector>

class GameObject;
class ScrollRect;
class SwipeReceiver;
class Text;

// The help: the localised "help_text" as a scrolling column of paragraphs in
// which every web address becomes a row of its own that opens in the browser.
// A right swipe or the close button closes it. The content is built once.
class HelpWindow : public BaseWindow {
public:
    static constexpr const char* TemplateName = "help_window";
    static constexpr const char* LinkPattern =
        "(http|ftp|https)://([\\w_-]+(?:(?:\\.[\\w_-]+)+))([\\w.,@?^=%&:/~+#-]*[\\w@?^=%&/~+#-])?";

    // One row of the help: a paragraph, or a link whose text is its address.
    struct Block {
        enum class Kind { Paragraph, Link } kind = Kind::Paragraph;
        std::string text;
        bool centred = false;
        friend bool operator==(const Block&, const Block&) = default;
    };
    // Every address starts a line of its own, wrapped in "<a>" and "</a>".
    static std::string MarkLinks(std::string text);
    // The rows of a marked text, in order; empty lines give none.
    static std::vector<Block> Blocks(const std::string& markedText);

    // What the template hands the window: the paragraph label that every
    // paragraph copies (its parent is the scroll content), the templates the
    // copies are made from, and the logo kept at the end.
    struct Parts {
        ScrollRect* scrollRect = nullptr;
        Text* helpText = nullptr;
        std::string paragraphTemplate;
        std::string linkTemplate;
        GameObject* logo = nullptr;
        SwipeReceiver* swipeReceiver = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string WindowName() const override { return "helpWindow"; }

    void Init();
    void CloseButtonClick();
    void TermsAndConditionsButtonClick() {}

    bool Inited() const { return m_inited; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddParagraph(const Block& block);
    void AddLink(const Block& block);
    Routine LayoutCoroutine();

    bool m_inited = false;
    Handle<ScrollRect> m_scrollRect;
    Handle<Text> m_helpText;
    std::string m_paragraphTemplate;
    std::string m_linkTemplate;
    Handle<GameObject> m_logo;
    Handle<SwipeReceiver> m_swipeReceiver;
    int m_swipeToken = 0;
};
