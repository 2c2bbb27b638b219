#pragma once

#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class QFrame;

// The second layouts of the sensor page's option frames, which no page
// builds: each made on its own, with the texts the page gives their first
// layouts.
namespace SecondSensorLayouts {

struct Layout
{
    const char *name;
    std::function<std::unique_ptr<QFrame>()> make;
    const char *titleKey; // of sensorTexts
    const char *tipsKey;  // nullptr: the frame takes no explanation
    QSize formSize;
    const char *rightOfTitle; // the first widget right of the title
};

const std::vector<Layout> &All();

// The title and the explanation in language index, through the frame's own
// setters.
void ShowTexts(QFrame *frame, const Layout &layout, int language);

} // namespace SecondSensorLayouts
