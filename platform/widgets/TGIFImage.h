#pragma once
// An animated GIF picture on a window, animated on timers of the GUI thread. It keeps its own copy
// of the picture's bytes, so nothing of a package's resources is used after the package is gone.
#include "WidgetsExport.h"
#include <QWidget>

class TUVILA_WIDGETS_EXPORT TGIFImage : public QWidget
{
    Q_OBJECT
public:
    explicit TGIFImage(QWidget *parent = nullptr);
    ~TGIFImage() override;

    // A package compiles its pictures as Qt resources under its own prefix; picture `id` of the
    // package "Banera_2" is ":/Banera_2/GIF/<id>.gif".
    static QString ResourcePath(const QString &resourcePrefix, int id);

    // Both raise Exception when the picture is missing or is no GIF; the old picture then stays.
    void LoadFromResourceID(const QString &resourcePrefix, int id);
    void LoadFromFile(const QString &fileName);

    int PictureWidth() const;
    int PictureHeight() const;

    // Animate false shows the first frame still; true plays from the first frame.
    void SetAnimate(bool animate);
    bool Animate() const;
    // Loop false plays once and stays on the last frame; true starts over after the last frame.
    void SetLoop(bool loop);
    bool Loop() const;
    void SetAutoSize(bool autoSize); // the control takes the picture's size
    void SetCenter(bool center);     // the picture is drawn in the middle of the control
    void SetStretch(bool stretch);   // the picture fills the control
    bool Stretch() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loadData(const QByteArray &data, const QString &name);
    void applyAnimate();
    void showNextFrame();

    class Private;
    Private *d;
};
