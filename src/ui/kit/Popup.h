#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>
#include <vector>

class GameObject;
class RectTransform;
class Text;

// A message strip that slides in over 0.3 s, stays for m_showTime seconds
// (0: until closed) and slides out again. A new message replaces the one on
// screen: its slide and timer start over, and the first message's timer no
// longer runs. The back key closes the strip shown last.
class Popup : public Component {
public:
    // What the template wires up.
    Handle<RectTransform> m_messagePanel;   // the sliding strip
    Handle<Text> m_message;
    Handle<Text> m_button1Text;
    Handle<Text> m_button2Text;
    Handle<GameObject> m_blockPlane;        // optional: swallows touches while the strip shows
    Vector2 m_messageOpenedPos{};
    Vector2 m_messageClosedPos{};
    float m_showTime = 4.0f;

    // Puts the strip away at once.
    void Init();
    // Nothing happens without a strip or a label.
    void Show(const std::string& text, int seconds);
    void Show(const std::string& text, std::function<void()> firstButtonClick, std::function<void()> secondButtonClick);
    // The strip's optional buttons: their callback, then the strip slides out.
    void FirstButtonClick();
    void SecondButtonClick();
    void Close();

    // Closes the strip shown last of those still on screen; false when none is.
    static bool CloseLatestShown();

private:
    Routine ShowCoroutine();
    Routine CloseCoroutine();
    Routine SlideCoroutine(Vector2 from, Vector2 to);
    bool CanShow() const;
    void BeginShow();
    void BeginClose();
    void PlaceStrip(Vector2 position);
    void SetShown(bool shown);

    std::function<void()> m_firstButtonClick;
    std::function<void()> m_secondButtonClick;
    bool m_shown = false;   // on screen and not yet sliding out

    static inline std::vector<Handle<Popup>> s_shown;   // the latest last
};
