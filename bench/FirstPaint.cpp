/*
 * Prints and flushes the report, then quits once this paint returns.
 */
#include "FirstPaint.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

void ReportFirstPaint()
{
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}
