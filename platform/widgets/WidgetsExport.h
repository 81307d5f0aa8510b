/*
 * Makes the widget library's declarations visible outside its shared object.
 */
#pragma once
#define TUVILA_WIDGETS_EXPORT __attribute__((visibility("default")))
