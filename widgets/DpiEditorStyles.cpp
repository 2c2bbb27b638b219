#include "widgets/DpiEditorStyles.h"

#include "core/Pictures.h"
#include "core/ThemeColors.h"

namespace DpiEditorStyles {

QString Slider()
{
    return QStringLiteral("QSlider::groove:horizontal{border-radius:2px;height:5px;background:#ffffff}"
                          "QSlider:handle:horizontal{border-radius:2px;width:6px;height:18px;margin-top:-9px;"
                          "margin-left:0px;margin-bottom:-9px;margin-right:0px;border-image:")
           + Pictures::Url("Sensor", "HuaKuai.png")
           + QStringLiteral(";}QSlider:sub-page:horizontal{border-radius:2px;background-color:")
           + ThemeColors::Style(QStringLiteral("SliderColor"))
           + QStringLiteral(";}QSlider:add-page:horizontal{border-radius:2px;background-color:rgb(255,255,255);}");
}

QString SpinBox()
{
    const QString color = ThemeColors::Style(QStringLiteral("LinEditColorSecond"));
    return QStringLiteral("QSpinBox{background-color:transparent;color:") + color
           + QStringLiteral(";border:1px solid gray;}QSpinBox:hover{background-color:transparent;color:") + color
           + QStringLiteral(";border:1px solid gray;}");
}

} // namespace DpiEditorStyles
