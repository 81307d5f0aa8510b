#pragma once
// The in-place spin editor of a parameter tree: a text field with up and down buttons. It takes
// whatever number-like text is typed (digits, a sign, a separator), since the tree's owner judges
// the value; the buttons and the arrow keys count the number up and down.
#include "WidgetsExport.h"

#include <QAbstractSpinBox>

class TUVILA_WIDGETS_EXPORT ParamSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit ParamSpinEdit(QWidget *parent);

    QString Text() const;
    void SetText(const QString &text);

    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

signals:
    // Enter, or the focus went elsewhere.
    void Commit();
    // Escape.
    void Cancel();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
