#include "ParamSpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

ParamSpinEdit::ParamSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setObjectName(QStringLiteral("ParamSpinEdit"));
    setFrame(true);
    setKeyboardTracking(false);
    // A value is taken whole, however long, so that Enter on it commits it unchanged.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
}

QString ParamSpinEdit::Text() const
{
    return lineEdit()->text().trimmed();
}

QValidator::State ParamSpinEdit::validate(QString &input, int &) const
{
    for (const QChar c : input) {
        if (!c.isDigit() && !QStringLiteral("+-.,").contains(c))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void ParamSpinEdit::SetText(const QString &text)
{
    lineEdit()->setText(text);
}

void ParamSpinEdit::stepBy(int steps)
{
    bool ok = false;
    const qint64 value = Text().toInt(&ok);
    const qint64 stepped =
        std::clamp<qint64>(value + steps, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    lineEdit()->setText(QString::number(ok ? stepped : 0));
    selectAll();
}

QAbstractSpinBox::StepEnabled ParamSpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

// Enter and Escape end the editing here; the dialog around must not take them as its default
// button or its cancel.
void ParamSpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit Commit();
        return;
    case Qt::Key_Escape:
        event->accept();
        emit Cancel();
        return;
    default:
        QAbstractSpinBox::keyPressEvent(event);
    }
}

void ParamSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    emit Commit();
}
