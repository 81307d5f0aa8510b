#pragma once
// Keeps a window's placement in an INI file: section SaveKey, keys "Left", "Top", "Right",
// "Bottom" (the normal, not maximised rectangle) and "Maximized".
#include "WidgetsExport.h"

#include <QObject>
#include <QRect>
#include <string>

class QWidget;

class TUVILA_WIDGETS_EXPORT TFormSize : public QObject
{
    Q_OBJECT
public:
    explicit TFormSize(QWidget *form);
    ~TFormSize() override;

    std::string SaveName; // the INI file
    std::string SaveKey;  // its section

    // Keys that are missing keep the window's current values. A rectangle that would lie wholly
    // off every screen, or that has no area, is not used; one wider or higher than the screen it
    // is on is fitted to that screen.
    void LoadFormSettings();
    // False when the file could not be written; the placement is then simply not kept.
    bool SaveFormSettings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *form_;
    QRect normal_; // the window's last rectangle while it was neither maximised nor minimised
};
