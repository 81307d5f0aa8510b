#pragma once
// A stand-in for the shell's main form: the members a game may use, nothing else.
#include "GameHost.h"
#include <QPushButton>
#include <QWidget>

class TestHost : public QWidget, public IGameHost
{
public:
    TestHost()
    {
        resize(800, 600);
        BClose = new QPushButton(this);
    }
    QWidget *HostWidget() override { return this; }
};
