#pragma once

class GameObject;

// "help_window": the window frame with the help's title, a vertical scroll
// view whose content stacks the paragraphs and link rows the window makes from
// "help_paragraph" and "help_link", and the logo at its end. The view
// swipes right to close, wherever the drag starts.
class HelpWindowTemplate {
public:
    static constexpr const char* ParagraphName = "help_paragraph";
    static constexpr const char* LinkName = "help_link";

    static void Register();
    static void Build(GameObject& root);
};
