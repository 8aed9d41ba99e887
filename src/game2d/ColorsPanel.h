#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class Animator;
class ColorImage;
class ColorPointer;
class ColorsPage;
class GameObject;
class Image;
class LayoutElement;
class NumberColoring;
class ObjectPool;
class PaletteSource;
class PositScrollRect;
class RectTransform;
class Text;

// The palette strip at the bottom of a colouring screen: every colour of the
// picture as a numbered swatch, in pages of two rows that the user swipes
// through, a row of page dots, and the tools page (lasso, bomb, highlight) in
// front of the colour pages. Tapping a swatch selects its colour and shows how
// many of its cells are still uncoloured on the cells-left badge; a colour
// whose last cell is painted gets the finished look and cannot be chosen.
class ColorsPanel : public Component {
public:
    // The states the badge's and its label's animation controllers play.
    static constexpr const char* BadgeShowState = "RestPanelDefaultAni";
    static constexpr const char* BadgeHideState = "Disappear";
    static constexpr const char* LabelChangeState = "ResetTextChangeOnce";

    // The second pool supplies the paint burst of the 3D game.
    std::vector<Handle<ObjectPool>> poolers;

    // colors in palette order: number k is entry k - 1. Once per screen, after
    // the colouring engine has opened the picture.
    void Init(const std::vector<Color>& colors);

    void OnColorClickedHandler(ColorImage* swatch);
    void OnIndexChangedHandler(int index);
    void OnColorCompleteHandler(Color color);
    void OnColorCount(Color color, int count);
    void OnPaintPixel(Color color);
    // The 3D game's counts, per number: only the number's own swatch and badge answer.
    void OnNumberComplete(Color color, int number);
    void OnNumberCount(Color color, int count, int number);
    void GeneratePoints();

    // Swatches per row for a panel width and height (anchored position taken off).
    static int RowWidthFor(float width, float height);

    int GetRowWidth() const { return m_rowWidth; }
    float GetColorSize() const { return m_colorSize; }
    std::vector<ColorsPage*> GetColorsPages() const;
    std::vector<Image*> GetPoints() const;
    ColorPointer* GetColorPointer() const { return m_colorPointer.Get(); }
    PositScrollRect* GetPositScrollRect() const { return m_positScrollRect.Get(); }
    GameObject* GetRestColorPanel() const { return restColorPanel.Get(); }
    Text* GetRestLabel() const { return restLabel.Get(); }
    Image* GetRestColorIndicator() const { return restColorIndicator.Get(); }
    bool IsSpecPagePresent() const;
    bool IsWorking3D() const { return isWorking3D; }
    bool IsColorButtonFirstClicked() const { return colorButtonFirstClicked; }

    // Template wiring, as the game window builds it.
    struct Parts {
        LayoutElement* layoutElement = nullptr;
        std::string colorsPagePrefab;
        RectTransform* colorsPagesParent = nullptr;
        PositScrollRect* positScrollRect = nullptr;
        RectTransform* specPage = nullptr;
        RectTransform* specPageInternal = nullptr;
        ColorPointer* colorPointer = nullptr;
        std::string pointPrefab;
        RectTransform* pointsParent = nullptr;
        GameObject* restColorPanel = nullptr;
        Image* restColorIndicator = nullptr;
        Text* restLabel = nullptr;
        Animator* resetTextAni = nullptr;
    };
    void SetParts(const Parts& parts);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void AttachToCounts();
    void AttachToSource(PaletteSource& source);
    void DetachFromCounts();
    void ShowCount(int count);
    Routine DeactivateLaterCoroutine(Handle<GameObject> effect);
    NumberColoring* Engine() const;

    std::vector<Handle<Image>> m_points;
    Handle<LayoutElement> m_layoutElement;
    std::string m_colorsPagePrefab;
    Handle<RectTransform> m_colorsPagesParent;
    Handle<PositScrollRect> m_positScrollRect;
    Handle<RectTransform> m_specPage;
    Handle<RectTransform> m_specPageInternal;
    std::vector<Handle<ColorsPage>> m_colorsPages;
    Handle<ColorPointer> m_colorPointer;
    std::string m_pointPrefab;
    Handle<RectTransform> m_pointsParent;
    float m_pointsDelta = 20.0f;
    Handle<GameObject> restColorPanel;
    Handle<Image> restColorIndicator;
    Handle<Text> restLabel;
    Handle<Animator> _resetTextAni;
    bool isWorking3D = false;
    bool colorButtonFirstClicked = true;

    bool m_enabledOnce = false;
    int m_rowWidth = 0;
    float m_colorSize = 0.0f;
    // The engine whose counts the panel follows, and its subscriptions.
    Handle<NumberColoring> m_engine;
    Handle<Component> m_source;   // the 3D game's PaletteSource
    int m_completeToken = 0;
    int m_countToken = 0;
    int m_paintToken = 0;
    int m_indexToken = 0;
};
