#pragma once
// A character that takes requests (show, hide, move, play, speak), or one that is not loaded:
// `new TAgentCharacter()` accepts nothing, gets no request ids, is never visible and reports
// nothing. Loaded characters are made and freed by TAgentCharacters. Texts are 8-bit code page
// 1257; sound files may be written with "\" and in any letter case.
#include "AgentExport.h"
#include <QObject>
#include <memory>
#include <string>

class QWidget;
class CharacterActor;
class TMSAgent;
struct CharacterFile;

class TUVILA_AGENT_EXPORT TAgentCharacter : public QObject
{
    Q_OBJECT
public:
    TAgentCharacter(); // not loaded
    ~TAgentCharacter() override;

    bool Loaded() const { return actor_ != nullptr; }
    const std::string &Id() const { return id_; }

    void Show();
    void Hide();
    // Top-left corner to the screen point; speed 0 at once, 1000 an ordinary glide (milliseconds).
    // show false leaves the visibility alone.
    void MoveToXY(int x, int y, int speed = 1000, bool show = true);
    void Play(const std::string &animation);
    void Speak(const std::string &text, const std::string &soundFile = std::string());
    // Beside the control on the side (TAgentSide), then a gesture toward it: "GestureRight" for
    // the right side.
    void MoveToSideAndGesture(QWidget *control, int side);
    void MoveToSideOfObject(QWidget *control, int side);

    void Stop(int requestId); // a queued request is dropped, the running one ends
    void StopAll();

    int Left() const;
    int Top() const;
    bool Visible() const;
    int CurrentRequestId() const; // 0 before the first request

private:
    friend class TAgentCharacters;
    TAgentCharacter(TMSAgent *agent, const std::string &id, const CharacterFile &file);
    void moveBeside(QWidget *control, int side, bool gesture);

    std::string id_;
    std::unique_ptr<CharacterActor> actor_;
};

// The sides of a control that a character can stand on.
enum TAgentSide { asRight = 0, asLeft = 1, asTop = 2, asBottom = 3 };
