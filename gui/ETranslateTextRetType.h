// What became of a text typed into a control.
#pragma once

enum ETranslateTextRetType : long {
    eTranslateTextAccepted = 0,   // the text set the control's value
    eTranslateTextUnchanged = 1,  // nothing to do
    eTranslateTextRefused = 2,    // the text is no value of the control
};
