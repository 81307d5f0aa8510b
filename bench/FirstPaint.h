#pragma once
// Both benchmark windows announce their first paint on standard output and then quit.

// Call at the end of the window's first paint.
void ReportFirstPaint();
