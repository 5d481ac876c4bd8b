// The drawings of the editor's images. Each returns a new canvas of the image's size; the
// geometry comes from the layout, the scale marks from the parameters' scales.
#pragma once

#include "Canvas.h"
#include "LayoutReader.h"
#include "Typeface.h"

#include <map>
#include <memory>
#include <string>

namespace art {

using Parameters = std::map<std::string, Parameter>;

// The parameter a control shows; throws when the parameter list has no scale of decibels for it.
const Parameter& ParameterOf(const Parameters& parameters, const std::string& name);

// The editor's background picture for one sub-component: the panel, the tool-bar strip, the
// grooves and scales of the sliders, the wells and scales of the meters, the value windows and
// the labels, and the edition's name (`edition`).
std::unique_ptr<Canvas> DrawBasePicture(const EditorLayout& layout, const Parameters& parameters,
                                        const std::string& edition, const Typeface& type);

// A meter image as large as the meter: the well with its segments dark, or all of them lit, in
// the colours of what the meter shows.
std::unique_ptr<Canvas> DrawMeter(const MeterLayout& meter, const Parameters& parameters, bool lit);

// A clip lamp of that size, off or on. With `under` (for images without alpha) the lamp is
// drawn over that picture's pixels at `at`, so that its corners show the panel.
std::unique_ptr<Canvas> DrawLamp(int width, int height, bool on, const Canvas* under, int atX, int atY);

enum class ThumbState { kIdle, kAutomated, kSelected, kActive };

// A slider's thumb in one state, as wide as the slider; its value window is the same in every
// state, so one erase bitmap serves them all.
std::unique_ptr<Canvas> DrawThumb(const SliderLayout& slider, const EditorLayout& layout, ThumbState state);

// The soft shadow under a slider's thumb, of the given size, centred on the thumb.
std::unique_ptr<Canvas> DrawThumbShadow(const SliderLayout& slider, const EditorLayout& layout, int width, int height);

enum class ButtonState { kIdle, kSelected, kDisabled };

// A tool-bar button face of that size; `type` picks its symbol ("Undo", "Redo", "Help",
// "About", "Copy"); the others carry none: the editor writes their text over them.
std::unique_ptr<Canvas> DrawToolButton(const std::string& type, int width, int height, ButtonState state,
                                       const Typeface& face);

// The about picture: the product's name, what it is and its version.
std::unique_ptr<Canvas> DrawAboutPicture(int width, int height, const std::string& version, const Typeface& type);

}  // namespace art
