"""The Monitor tab: live readings, and the fan settings that the fan tuning page also edits."""

from forms.language import *

from .common import administrator_only
from .variables import Readings, Setup, Vento

CONTROL_OFF, CONTROL_AUTO, CONTROL_DC, CONTROL_PWM = range(4)
MANUAL = 3
TEMPERATURE_HELP = "The temperature of this point of the curve, 20 to 75 °C."
DUTY_HELP = "The fan's power at this point of the curve, in percent."


def sensor(prompt, name):
    return reading(Readings.shown, prompt, None, name)


# fmt: off
def fan_form(form_id, title, fan, controls, extra_dc_rows=()):
    def field(name):
        return getattr(Vento, fan + name)

    def lower_points(suffix, lowest_duty, middle_duty):
        lower, middle = field("LowerTemperature" + suffix), field("MiddleTemperature" + suffix)
        return [
            numeric(middle, "Middle Temperature", TEMPERATURE_HELP, 20, 75, 50),
            numeric(field("MiddleDuty" + suffix), "Middle Duty Cycle", DUTY_HELP, lowest_duty, 100, middle_duty),
            numeric(lower, "Lower Temperature", TEMPERATURE_HELP, 20, 75, 30),
            numeric(field("LowerDuty" + suffix), "Lower Duty Cycle", DUTY_HELP, lowest_duty, 100, lowest_duty),
        ]

    uses_dc = field("Control").equals(CONTROL_DC)
    return Form(
        form_id, title,
        administrator_only(
            one_of(field("Control"), "Fan Control", "Four-pin fans use PWM, three-pin fans DC. Disabled is full speed.",
                   {CONTROL_OFF: "Disabled", CONTROL_AUTO: "Auto"} | controls, CONTROL_PWM),
            one_of(field("LowLimit"), "Low Speed Warning", "Show the speed in the warning colour at or below this limit.",
                   {0: "Ignore"} | {step: Verbatim(f"{step + 1}00 RPM") for step in range(1, 6)}, 1),
            suppress_if(
                field("Control").equals(CONTROL_OFF),
                one_of(field("Mode"), "Fan Profile", "How quickly the fan speeds up as the CPU gets warmer.",
                       {0: "Standard", 1: "Silent", 2: "Turbo", MANUAL: "Manual"}, 0),
                suppress_if(
                    field("Mode").is_one_of(0, 1, 2),
                    numeric(field("UpperTemperature"), "Upper Temperature", TEMPERATURE_HELP, 20, 75, 70),
                    numeric(field("UpperDuty"), "Upper Duty Cycle", DUTY_HELP, 20, 100, 100),
                    suppress_if(uses_dc, lower_points("", 20, 45)),
                    suppress_if(~uses_dc, lower_points("Dc", 60, 75), extra_dc_rows),
                ),
            ),
        ),
    )


CONTROLS = {CONTROL_DC: Verbatim("DC"), CONTROL_PWM: Verbatim("PWM")}
CPU_FAN = fan_form(0x2750, "CPU Fan", "cpu", CONTROLS)
CHASSIS_FAN = fan_form(
    0x2751, "Chassis Fan", "chassis", CONTROLS,
    [checkbox(Vento.chassisFanOff, "Allow Fan Stop", "Stop the fan below the lower temperature.", False)],
)

TAB = Form(
    0x271D, "Monitor",
    sensor("CPU Temperature", "CpuTemperature"),
    sensor("Motherboard Temperature", "BoardTemperature"),
    sensor("CPU Fan Speed", "CpuFanSpeed"),
    sensor("Chassis Fan Speed", "ChassisFanSpeed"),
    sensor("VDDCR CPU Voltage", "CoreVoltage"),
    sensor(Verbatim("+3.3V"), "Rail3V3"),
    sensor(Verbatim("+5V"), "Rail5V"),
    sensor(Verbatim("+12V"), "Rail12V"),
    separator(),
    link(CPU_FAN, "How this fan is controlled. F6 shows the same settings as a curve."),
    link(CHASSIS_FAN, "How this fan is controlled. F6 shows the same settings as a curve."),
    administrator_only(
        one_of(Setup.chassisIntrusion, "Chassis Intrusion Detection", "Stop at start-up when the case has been opened.",
               DISABLED_ENABLED, 0),
        suppress_if(
            Setup.chassisIntrusion.equals(0),
            one_of(Setup.chassisState, "Chassis State", "Choose Closed to clear the warning.", {0: "Closed", 11: "Opened"}, 0),
        ),
    ),
)
