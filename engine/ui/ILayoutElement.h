#pragma once

// The interfaces of automatic layout. A layout element reports sizes; a layout
// controller sets sizes and positions. A rebuild first asks every element for
// its horizontal sizes (children before parents), then lets the controllers set
// widths (parents before children), then does the same for heights.

// Sizes an element asks for: minimum, preferred, and a flexible weight for the
// space left over. A negative value means "no opinion" to LayoutUtility, which
// takes the value of the highest-priority element that has one.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float GetMinWidth() const = 0;
    virtual float GetPreferredWidth() const = 0;
    virtual float GetFlexibleWidth() const = 0;
    virtual float GetMinHeight() const = 0;
    virtual float GetPreferredHeight() const = 0;
    virtual float GetFlexibleHeight() const = 0;
    virtual int GetLayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Places and sizes the children of its object.
class ILayoutGroup : public ILayoutController {};

// Sizes its own object; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that layout groups leave out of their children.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};
