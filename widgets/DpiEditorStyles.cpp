#include "widgets/DpiEditorStyles.h"

#include "widgets/LightPanel.h"

#include "core/Pictures.h"
#include "core/ThemeColors.h"

namespace DpiEditorStyles {

QString Slider()
{
    return LightPanelStyles::Slider(Pictures::Url("Sensor", "HuaKuai.png"), 0);
}

QString SpinBox()
{
    const QString color = ThemeColors::Style(QStringLiteral("LinEditColorSecond"));
    return QStringLiteral("QSpinBox{background-color:transparent;color:") + color
           + QStringLiteral(";border:1px solid gray;}QSpinBox:hover{background-color:transparent;color:") + color
           + QStringLiteral(";border:1px solid gray;}");
}

} // namespace DpiEditorStyles
