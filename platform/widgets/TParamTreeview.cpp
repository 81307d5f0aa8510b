#include "TParamTreeview.h"

#include "Application.h"
#include "Exceptions.h"
#include "ParamHtml.h"
#include "ParamSpinEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace {

// The node's own text, markup and all; the display role holds it as plain text for accessibility.
constexpr int NodeTextRole = Qt::UserRole + 1;
constexpr int TextPadding = 2;

int depthOf(QModelIndex index)
{
    int depth = 0;
    while ((index = index.parent()).isValid())
        ++depth;
    return depth;
}

int anchorNumber(const QString &href)
{
    return href.startsWith(QLatin1Char('#')) ? href.mid(1).toInt() : -1;
}

// Node texts carry values from files. Whatever markup might slip into them, nothing is fetched:
// an image named after a FIFO would block for good, one named after a device read without end.
// An image gets a blank picture, since without one Qt opens the named file itself.
class ParamDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type != QTextDocument::ImageResource)
            return QByteArray();
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
};

// A value wider than a whole line shows what fits in the rest of its line, or in a line of its own
// where less than half a line is left, and "…": a row stays a line or two high.
void elideLongValues(QTextDocument &doc, qreal width)
{
    struct Elided
    {
        QTextBlock block;
        QTextFragment fragment;
        QString text;
    };
    std::vector<Elided> elided;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor() &&
                QFontMetricsF(fragment.charFormat().font()).horizontalAdvance(fragment.text()) > width)
                elided.push_back({block, fragment, {}});
        }
    }
    if (elided.empty())
        return;
    doc.size(); // where the text before each value ends; a long word begins a line of its own
    for (Elided &value : elided) {
        const int start = value.fragment.position() - value.block.position();
        const qreal left =
            start > 0 ? value.block.layout()->lineForTextPosition(start - 1).cursorToX(start) : 0;
        // A pixel to spare, or rounding could wrap what just fits.
        const qreal room = (width - left >= width / 2 ? width - left : width) - 1;
        value.text = QFontMetricsF(value.fragment.charFormat().font())
                         .elidedText(value.fragment.text(), Qt::ElideRight, room);
    }
    for (auto it = elided.rbegin(); it != elided.rend(); ++it) {
        QTextCursor cursor(&doc);
        cursor.setPosition(it->fragment.position());
        cursor.setPosition(it->fragment.position() + it->fragment.length(), QTextCursor::KeepAnchor);
        cursor.insertText(it->text, it->fragment.charFormat());
    }
}

qint64 laidOutCharacters = 0;

} // namespace

// Draws a node's text as rich text, the value of the keyboard's current anchor marked while the
// tree has the focus.
class ParamItemDelegate : public QStyledItemDelegate
{
public:
    explicit ParamItemDelegate(TParamTreeview *tree) : QStyledItemDelegate(tree), tree_(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ParamDocument doc;
        tree_->layoutDocument(doc, index, tree_->textWidth(index));
        const int top =
            option.rect.top() + std::max(0, (option.rect.height() - int(doc.size().height())) / 2);
        painter->save();
        painter->translate(option.rect.left() + TextPadding, top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        doc.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        ParamDocument doc;
        tree_->layoutDocument(doc, index, tree_->textWidth(index));
        return QSize(int(doc.idealWidth()) + 2 * TextPadding,
                     std::max(tree_->ItemHeight(), int(std::ceil(doc.size().height()))));
    }

private:
    TParamTreeview *tree_;
};

TParamTreeview::TParamTreeview(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false); // no expand buttons
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setItemDelegate(new ParamItemDelegate(this));
    // An open editor would stay behind at its place while the values scroll away.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeEditor(true); });
}

TParamTreeview::~TParamTreeview() = default;

void TParamTreeview::SetItemHeight(int height)
{
    itemHeight_ = height;
    scheduleDelayedItemsLayout();
}

QTreeWidgetItem *TParamTreeview::AddChild(QTreeWidgetItem *parent, const QString &text)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    SetNodeText(node, text);
    return node;
}

void TParamTreeview::ClearNodes()
{
    closeEditor(false);
    focusAnchor_ = {};
    clear();
}

int TParamTreeview::NodeCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TParamTreeview *>(this)); *it; ++it)
        ++count;
    return count;
}

QString TParamTreeview::NodeText(const QTreeWidgetItem *node) const
{
    return node ? node->data(0, NodeTextRole).toString() : QString();
}

void TParamTreeview::SetNodeText(QTreeWidgetItem *node, const QString &text)
{
    node->setData(0, NodeTextRole, text);
    node->setData(0, Qt::DisplayRole, ParamHtml::PlainText(text));
}

void TParamTreeview::FullExpand()
{
    expandAll();
}

QString TParamTreeview::GetParameter(const QString &href) const
{
    return valueOf(findParameter(href));
}

void TParamTreeview::SetParameter(const QString &href, const QString &value)
{
    const AnchorRef ref = findParameter(href);
    if (ref.node)
        storeValue(ref, value);
}

QRect TParamTreeview::ParameterRect(const QString &href) const
{
    return anchorRect(findParameter(href));
}

void TParamTreeview::ClickParameter(const QString &href)
{
    const AnchorRef ref = findParameter(href);
    if (ref.node) {
        setFocusAnchor(ref);
        activate(ref);
    }
}

QString TParamTreeview::ShownText(const QTreeWidgetItem *node) const
{
    if (!node)
        return {};
    ParamDocument doc;
    const QModelIndex index = indexFromItem(node);
    layoutDocument(doc, index, textWidth(index));
    return doc.toPlainText();
}

QString TParamTreeview::FocusedParameter() const
{
    if (!focusAnchor_.node)
        return {};
    return ParamHtml::Parse(NodeText(focusAnchor_.node)).anchors.value(focusAnchor_.index).href;
}

// --- anchors ---

QVector<TParamTreeview::AnchorRef> TParamTreeview::allAnchors() const
{
    QVector<AnchorRef> refs;
    for (QTreeWidgetItemIterator it(const_cast<TParamTreeview *>(this)); *it; ++it) {
        const int count = ParamHtml::Parse(NodeText(*it)).anchors.size();
        for (int i = 0; i < count; ++i)
            refs.append({*it, i});
    }
    return refs;
}

TParamTreeview::AnchorRef TParamTreeview::findParameter(const QString &href) const
{
    for (QTreeWidgetItemIterator it(const_cast<TParamTreeview *>(this)); *it; ++it) {
        const ParamHtml html = ParamHtml::Parse(NodeText(*it));
        for (int i = 0; i < html.anchors.size(); ++i) {
            if (html.anchors.at(i).href == href)
                return {*it, i};
        }
    }
    return {};
}

QString TParamTreeview::valueOf(const AnchorRef &ref) const
{
    if (!ref.node)
        return {};
    return ParamHtml::Parse(NodeText(ref.node)).anchors.value(ref.index).value;
}

void TParamTreeview::storeValue(const AnchorRef &ref, const QString &value)
{
    const QString text = NodeText(ref.node);
    const ParamHtml html = ParamHtml::Parse(text);
    if (ref.index >= 0 && ref.index < html.anchors.size())
        SetNodeText(ref.node, ParamHtml::ReplaceValue(text, html.anchors.at(ref.index), value));
}

void TParamTreeview::layoutDocument(QTextDocument &doc, const QModelIndex &index, int width) const
{
    const bool focused = hasFocus() || window()->focusWidget() == this;
    const bool marked = focused && focusAnchor_.node && indexFromItem(focusAnchor_.node) == index;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font());
    doc.setTextWidth(width);
    // No character but an invisible one is narrower than a pixel: a line holds no more characters
    // than it has pixels.
    const QString rich =
        ParamHtml::ToRichText(index.data(NodeTextRole).toString(), EmptyParam,
                              palette().color(QPalette::Link), marked ? focusAnchor_.index : -1, width);
    laidOutCharacters += rich.size();
    doc.setHtml(rich);
    elideLongValues(doc, width);
    doc.size(); // lays the text out: its lines are asked for before anything is drawn
}

qint64 TParamTreeview::LaidOutCharacters()
{
    return laidOutCharacters;
}

int TParamTreeview::textWidth(const QModelIndex &index) const
{
    return std::max(20, viewport()->width() - indentation() * depthOf(index) - 2 * TextPadding);
}

QPoint TParamTreeview::textOrigin(const QTreeWidgetItem *node, const QTextDocument &doc) const
{
    const QRect rect = visualItemRect(node);
    return {rect.left() + TextPadding,
            rect.top() + std::max(0, (rect.height() - int(doc.size().height())) / 2)};
}

TParamTreeview::AnchorRef TParamTreeview::anchorAt(const QPoint &viewportPos) const
{
    QTreeWidgetItem *node = itemAt(viewportPos);
    if (!node)
        return {};
    ParamDocument doc;
    const QModelIndex index = indexFromItem(node);
    layoutDocument(doc, index, textWidth(index));
    const int number = anchorNumber(doc.documentLayout()->anchorAt(viewportPos - textOrigin(node, doc)));
    return number >= 0 ? AnchorRef{node, number} : AnchorRef{};
}

// The first line of the anchor's value, where a menu or the editor belongs.
QRect TParamTreeview::anchorRect(const AnchorRef &ref) const
{
    if (!ref.node)
        return {};
    ParamDocument doc;
    const QModelIndex index = indexFromItem(ref.node);
    layoutDocument(doc, index, textWidth(index));
    const QString href = QStringLiteral("#%1").arg(ref.index);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            const int start = fragment.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(start);
            if (!line.isValid())
                continue;
            const int end = std::min(start + fragment.length(), line.textStart() + line.textLength());
            const QPointF blockTop = doc.documentLayout()->blockBoundingRect(block).topLeft();
            const qreal left = line.cursorToX(start);
            const QRectF rect(blockTop.x() + left, blockTop.y() + line.y(), line.cursorToX(end) - left,
                              line.height());
            return rect.toAlignedRect().translated(textOrigin(ref.node, doc));
        }
    }
    return {};
}

// --- keyboard and mouse ---

void TParamTreeview::setFocusAnchor(const AnchorRef &ref)
{
    focusAnchor_ = ref;
    if (ref.node)
        scrollToItem(ref.node);
    viewport()->update();
}

void TParamTreeview::moveFocusAnchor(int step)
{
    const QVector<AnchorRef> refs = allAnchors();
    if (refs.isEmpty())
        return;
    const int at = refs.indexOf(focusAnchor_);
    const int next =
        at < 0 ? (step > 0 ? 0 : refs.size() - 1) : std::clamp(at + step, 0, int(refs.size()) - 1);
    setFocusAnchor(refs.at(next));
}

void TParamTreeview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        moveFocusAnchor(-1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        moveFocusAnchor(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore(); // the window's default button
        return;
    case Qt::Key_Space:
        if (!focusAnchor_.node) {
            QTreeWidget::keyPressEvent(event);
            return;
        }
        activate(focusAnchor_);
        break;
    default:
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TParamTreeview::mousePressEvent(QMouseEvent *event)
{
    const AnchorRef ref =
        event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : AnchorRef{};
    if (!ref.node) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    setFocusAnchor(ref);
    event->accept();
    activate(ref);
}

void TParamTreeview::mouseMoveEvent(QMouseEvent *event)
{
    const bool overAnchor = anchorAt(event->position().toPoint()).node != nullptr;
    viewport()->setCursor(overAnchor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTreeWidget::mouseMoveEvent(event);
}

void TParamTreeview::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    if (!allAnchors().contains(focusAnchor_))
        focusAnchor_ = {};
    if (!focusAnchor_.node)
        moveFocusAnchor(1);
    viewport()->update();
}

void TParamTreeview::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

void TParamTreeview::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    scheduleDelayedItemsLayout(); // wrapped texts take other heights
}

// --- acting on a value ---

void TParamTreeview::activate(const AnchorRef &ref)
{
    closeEditor(true);
    const ParamAnchor anchor = ParamHtml::Parse(NodeText(ref.node)).anchors.value(ref.index);
    if (anchor.cls == QLatin1String("MENU")) {
        popupMenu(ref);
    } else if (anchor.cls == QLatin1String("SPIN")) {
        openEditor(ref);
    } else if (anchor.cls == QLatin1String("TOGGLE")) {
        const QStringList values = anchor.props.split(QLatin1Char('|'));
        commit(ref, anchor.value != values.value(0) ? values.value(0) : values.value(1));
    } else {
        QString value = anchor.value;
        if (OnParamClick)
            OnParamClick(this, ref.node, anchor.href, value);
        // Left untouched, the value is not the handler's answer: the handler may have set the
        // parameter itself.
        if (value != anchor.value)
            commit(ref, value);
    }
}

void TParamTreeview::popupMenu(const AnchorRef &ref)
{
    const QString href = ParamHtml::Parse(NodeText(ref.node)).anchors.value(ref.index).href;
    QStringList values;
    bool doPopup = true;
    if (OnParamPopup)
        OnParamPopup(this, ref.node, href, values, doPopup);
    if (!doPopup || values.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ParamMenu"));
    for (const QString &value : values)
        menu.addAction(value);
    const QAction *chosen = menu.exec(viewport()->mapToGlobal(anchorRect(ref).bottomLeft()));
    if (chosen)
        commit(ref, QString(chosen->text()).remove(QLatin1Char('&')));
}

void TParamTreeview::openEditor(const AnchorRef &ref)
{
    const QRect value = anchorRect(ref);
    editor_ = new ParamSpinEdit(viewport());
    editorAnchor_ = ref;
    const int height = std::max(value.height() + 6, 22);
    const int width = std::max(value.width() + 40, 64);
    const int left = std::clamp(value.left() - 3, 0, std::max(0, viewport()->width() - width));
    editor_->setGeometry(left, value.center().y() - height / 2, width, height);
    editor_->SetText(valueOf(ref));
    connect(editor_, &ParamSpinEdit::Commit, this, [this] { closeEditor(true); });
    connect(editor_, &ParamSpinEdit::Cancel, this, [this] { closeEditor(false); });
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
}

void TParamTreeview::closeEditor(bool commitText)
{
    if (!editor_)
        return;
    ParamSpinEdit *editor = editor_;
    editor_ = nullptr; // the focus change below calls here once more
    const QString text = editor->Text();
    // The focus comes back to the tree before the editor goes, or hiding it would hand the focus
    // on to the next control. A window that is not active still knows its focus widget.
    if (editor->hasFocus() || window()->focusWidget() == editor)
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    if (commitText)
        commit(editorAnchor_, text.isEmpty() ? EmptyParam : text);
}

void TParamTreeview::commit(const AnchorRef &ref, const QString &newValue)
{
    const QString oldValue = valueOf(ref);
    if (!ref.node || newValue == oldValue)
        return;
    storeValue(ref, newValue);
    if (!OnParamChanged)
        return;
    const QString href = ParamHtml::Parse(NodeText(ref.node)).anchors.value(ref.index).href;
    try {
        OnParamChanged(this, ref.node, href, oldValue, newValue);
    } catch (const EAbort &) {
        // The handler has said what was wrong and put things right.
    } catch (...) {
        // As the event loop would: shown, and the committed text stays.
        ShowCurrentException();
    }
}
