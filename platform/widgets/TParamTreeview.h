#pragma once
// A tree whose node texts are lines of simple HTML (see ParamHtml.h) in which every anchor is a
// settable parameter, found by its href. A click on a value, or Space on the value that the arrow
// keys have reached, acts by the anchor's class (Enter is left to the window's default button):
//   MENU    OnParamPopup fills a list and the chosen entry, every "&" removed, becomes the value;
//   SPIN    an in-place spin editor: Enter or leaving it commits, an emptied editor commits
//           EmptyParam, Escape cancels;
//   TOGGLE  the first of the two values in props, or the second when it holds the first already;
//   none    OnParamClick, which may change the value through its in-out argument.
// A committed value is stored in the node's text first; then, only when the text changed,
// OnParamChanged runs. An EAbort raised by that handler ends the commit quietly; any other
// exception is shown by the standard error display and the committed text stays.
#include "ParamSpinEdit.h"
#include "WidgetsExport.h"

#include <QPointer>
#include <QTreeWidget>
#include <functional>

class QTextDocument;

class TUVILA_WIDGETS_EXPORT TParamTreeview : public QTreeWidget
{
    Q_OBJECT
public:
    using TParamClickEvent =
        std::function<void(QObject *Sender, QTreeWidgetItem *ANode, const QString &href, QString &value)>;
    using TParamPopupEvent = std::function<void(QObject *Sender, QTreeWidgetItem *ANode, const QString &href,
                                                QStringList &values, bool &DoPopup)>;
    using TParamChangedEvent =
        std::function<void(QObject *Sender, QTreeWidgetItem *ANode, const QString &href,
                           const QString &oldvalue, const QString &newvalue)>;

    explicit TParamTreeview(QWidget *parent = nullptr);
    ~TParamTreeview() override;

    TParamClickEvent OnParamClick;
    TParamPopupEvent OnParamPopup;
    TParamChangedEvent OnParamChanged;

    // The value an emptied spin editor commits; an empty value is also shown as this text, in italics.
    QString EmptyParam = QStringLiteral("?");
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

    // Nodes. `parent` nullptr adds a top-level node; a new node is the last child of its parent.
    QTreeWidgetItem *AddChild(QTreeWidgetItem *parent, const QString &text);
    void ClearNodes();
    int NodeCount() const;
    QString NodeText(const QTreeWidgetItem *node) const;
    void SetNodeText(QTreeWidgetItem *node, const QString &text);
    void FullExpand();

    // The value of the first anchor with that href; empty when there is none. SetParameter runs
    // no handler.
    QString GetParameter(const QString &href) const;
    void SetParameter(const QString &href, const QString &value);

    // The anchor's place in viewport coordinates (empty when not found), and the same action as a
    // click on it.
    QRect ParameterRect(const QString &href) const;
    void ClickParameter(const QString &href);
    // The node's text as the tree draws it, without markup.
    QString ShownText(const QTreeWidgetItem *node) const;
    // How many characters of rich text the trees of this process have handed to their layout; tests
    // count work with it. A value too long to show whole is handed over only as far as a line could
    // show it.
    static qint64 LaidOutCharacters();
    // The parameter that the arrow keys have reached; empty before the first.
    QString FocusedParameter() const;
    // The spin editor while it is open.
    ParamSpinEdit *Editor() const { return editor_; }
    // Closes the spin editor as Escape does: its text is dropped, nothing is committed.
    void CancelEdit() { closeEditor(false); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {} // no expand buttons

private:
    struct AnchorRef
    {
        QTreeWidgetItem *node = nullptr;
        int index = -1;
        bool operator==(const AnchorRef &other) const { return node == other.node && index == other.index; }
    };

    QVector<AnchorRef> allAnchors() const;
    AnchorRef findParameter(const QString &href) const;
    AnchorRef anchorAt(const QPoint &viewportPos) const;
    QRect anchorRect(const AnchorRef &ref) const;
    QString valueOf(const AnchorRef &ref) const;
    void storeValue(const AnchorRef &ref, const QString &value);
    void moveFocusAnchor(int step);
    void setFocusAnchor(const AnchorRef &ref);

    void activate(const AnchorRef &ref);
    void popupMenu(const AnchorRef &ref);
    void openEditor(const AnchorRef &ref);
    void closeEditor(bool commit);
    void commit(const AnchorRef &ref, const QString &newValue);

    // Drawing and hit-testing share one layout of a node's text.
    void layoutDocument(QTextDocument &doc, const QModelIndex &index, int width) const;
    int textWidth(const QModelIndex &index) const;
    QPoint textOrigin(const QTreeWidgetItem *node, const QTextDocument &doc) const;

    int itemHeight_ = 16;
    AnchorRef focusAnchor_;
    QPointer<ParamSpinEdit> editor_;
    AnchorRef editorAnchor_;
    friend class ParamItemDelegate;
};
