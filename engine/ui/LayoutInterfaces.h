#pragma once
// The two roles in automatic layout: elements that report minimum, preferred and flexible
// sizes (texts, images, layout elements, layout groups), and controllers that set rectangles
// from them (layout groups set their children, content size fitters their own rectangle).
// A size of -1 means "not set by this component".

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, horizontal pass before vertical pass.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Among the elements on one object, the highest priority with a value set wins.
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    // Called parents first, horizontal pass before vertical pass.
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that sets its own rectangle (runs before the controllers of its children).
class ILayoutSelfController : public ILayoutController {};

// Marks layout groups, so a change inside one rebuilds from the outermost group around it.
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
