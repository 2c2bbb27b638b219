/*
 * Assembles style sheet texts from the shared slider style, a picture of the sensor page and one
 * theme colour.
 */
#include "widgets/DpiEditorStyles.h"

#include "widgets/LightPanel.h"

#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

namespace DpiEditorStyles {

QString Slider()
{
    return LightPanelStyles::Slider(Pictures::Url("Sensor", "HuaKuai.png"), 0);
}

QString SpinBox()
{
    const QString color = ThemeColors::Style(QStringLiteral("LinEditColorSecond"));
    // The hover rule repeats the plain one, so the box looks the same under the pointer.
    return QStringLiteral("QSpinBox{background-color:transparent;color:") + color
           + QStringLiteral(";border:1px solid gray;}QSpinBox:hover{background-color:transparent;color:") + color
           + QStringLiteral(";border:1px solid gray;}");
}

} // namespace DpiEditorStyles
