"""Writes the C++ headers through which the board and the tests know the forms."""

NOTICE = "// Made by tools/compile_forms.py from board/forms/. Do not edit.\n#pragma once\n\n"
INTEGER_TYPES = {1: "uint8_t", 2: "uint16_t", 4: "uint32_t"}


def _constant(name):
    return "k" + name[0].upper() + name[1:]


def _enum(name, members):
    rows = "".join(f"    {member} = {value:#x},\n" for member, value in members.items())
    return f"enum class {name} : uint16_t {{\n{rows}}};\n\n"


def _variable(variable):
    lines = [
        f"namespace {variable.alias} {{",
        f'inline constexpr SettingVariable kVariable{{u"{variable.name}", "{variable.guid}"_guid, '
        f"{variable.attributes}, {variable.size}}};",
    ]
    for field in variable.fields:
        kind = INTEGER_TYPES.get(field.width, f"std::array<uint8_t, {field.width}>")
        lines.append(f"inline constexpr Setting<{kind}> {_constant(field.name)}{{kVariable, {field.offset}}};")
    return "\n".join(lines) + f"\n}}  // namespace {variable.alias}\n\n"


def ids_header(form_set):
    questions = {question.callback: question.id for question in form_set.questions if question.callback}
    return (
        NOTICE
        + '#include <array>\n\n#include "board/setting.h"\n\nnamespace board::form {\n\n'
        + f'inline constexpr EFI_GUID kFormSetGuid = "{form_set.guid}"_guid;\n\n'
        + _enum("Question", questions)
        + _enum("Text", form_set.texts.run_time_texts())
        + "".join(map(_variable, form_set.variables))
        + "}  // namespace board::form\n"
    )


def _array(name, data):
    rows = "".join("    " + ",".join(map(str, data[i : i + 32])) + ",\n" for i in range(0, len(data), 32))
    return f"inline constexpr uint8_t {name}[] = {{\n{rows}}};\n\n"


def data_header(form_set, package_list, languages, defaults_store, blob):
    created = [variable for variable in form_set.variables if variable.created]
    return (
        NOTICE
        + '#include "board/form_ids.h"\n\nnamespace board::form {\n\n'
        + _array("kPackageList", package_list)
        + _array("kDefaultsStore", defaults_store)
        + _array("kSetupDataBlob", blob)
        + "inline constexpr const char* kLanguages[] = {"
        + ", ".join(f'"{language}"' for language in languages)
        + "};\n\n"
        + "".join(_array(f"k{variable.alias}Defaults", variable.defaults) for variable in created)
        + "inline constexpr VariableDefaults kVariableDefaults[] = {\n"
        + "".join(f"    {{{v.alias}::kVariable, k{v.alias}Defaults}},\n" for v in created)
        + "};\n\n}  // namespace board::form\n"
    )
