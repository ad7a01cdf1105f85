#include "ui/foundation/Icones.h"

#include <algorithm>
#include <iterator>

namespace zov {

namespace {

struct TxIcone {
    int Code;
    char32_t Glyphe;
};

// Sorted by code.
constexpr TxIcone CIcones[] = {
    {0xE700, 0xE5D2}, // menu
    {0xE70D, 0xE5CF}, // chevron down: expand_more
    {0xE70E, 0xE5CE}, // chevron up: expand_less
    {0xE70F, 0xE3C9}, // edit
    {0xE710, 0xE145}, // add
    {0xE711, 0xE5CD}, // close
    {0xE713, 0xE8B8}, // settings
    {0xE715, 0xE158}, // mail
    {0xE716, 0xE7FB}, // people
    {0xE721, 0xE8B6}, // search
    {0xE723, 0xE226}, // attach_file
    {0xE72A, 0xE5C8}, // arrow_forward
    {0xE72B, 0xE5C4}, // arrow_back
    {0xE72C, 0xE5D5}, // refresh
    {0xE72E, 0xE897}, // lock
    {0xE739, 0xE835}, // check_box_outline_blank
    {0xE73A, 0xE834}, // check_box
    {0xE73E, 0xE5CA}, // check
    {0xE749, 0xE8AD}, // print
    {0xE74A, 0xE5D8}, // arrow_upward
    {0xE74B, 0xE5DB}, // arrow_downward
    {0xE74D, 0xE872}, // delete
    {0xE74E, 0xE161}, // save
    {0xE76B, 0xE5CB}, // chevron_left
    {0xE76C, 0xE5CC}, // chevron_right
    {0xE777, 0xE5D0}, // fullscreen
    {0xE77B, 0xE7FD}, // person
    {0xE783, 0xE000}, // error
    {0xE787, 0xE878}, // event
    {0xE790, 0xE40A}, // palette
    {0xE7A6, 0xE15A}, // redo
    {0xE7A7, 0xE166}, // undo
    {0xE7B8, 0xE149}, // archive (catalogue)
    {0xE7BA, 0xE002}, // warning
    {0xE7BF, 0xE8CC}, // shopping_cart
    {0xE7E6, 0xE23A}, // format_color_fill
    {0xE7E8, 0xE8AC}, // power_settings_new
    {0xE7ED, 0xE0C3}, // contact_mail
    {0xE7EF, 0xE8D3}, // supervisor_account (administration)
    {0xE7F4, 0xE30C}, // desktop_windows
    {0xE7F8, 0xE31E}, // laptop
    {0xE804, 0xE531}, // directions_car
    {0xE806, 0xE8D1}, // shopping_basket (purchases)
    {0xE80A, 0xE8F0}, // view_module
    {0xE80F, 0xE88A}, // home
    {0xE81C, 0xE889}, // history
    {0xE81E, 0xE53B}, // layers
    {0xE825, 0xE84F}, // account_balance
    {0xE838, 0xE2C8}, // folder_open
    {0xE890, 0xE8F4}, // visibility
    {0xE8A1, 0xE8F1}, // view_agenda (block)
    {0xE8A5, 0xE873}, // description
    {0xE8AC, 0xE262}, // text_fields
    {0xE8B0, 0xE323}, // mouse
    {0xE8B5, 0xE2C4}, // file_download (import)
    {0xE8B9, 0xE3F4}, // image
    {0xE8BB, 0xE5CD}, // close
    {0xE8BD, 0xE0C9}, // message
    {0xE8C8, 0xE14D}, // content_copy
    {0xE8D2, 0xE245}, // format_size (font)
    {0xE8D3, 0xE23C}, // format_color_text
    {0xE8DA, 0xE2C8}, // folder_open
    {0xE8DB, 0xE23F}, // format_italic
    {0xE8DC, 0xE249}, // format_underlined
    {0xE8DD, 0xE238}, // format_bold
    {0xE8E2, 0xE237}, // format_align_right
    {0xE8E3, 0xE234}, // format_align_center
    {0xE8E4, 0xE236}, // format_align_left
    {0xE8E9, 0xE245}, // format_size
    {0xE8EF, 0xE24A}, // functions (formula)
    {0xE8F1, 0xE54B}, // local_library
    {0xE8FD, 0xE241}, // format_list_bulleted
    {0xE90D, 0xE8F2}, // view_array (side preview)
    {0xE90F, 0xE869}, // build (repair)
    {0xE91B, 0xE3F4}, // image
    {0xE943, 0xE86F}, // code (script)
    {0xE945, 0xE3E7}, // flash_on
    {0xE946, 0xE88E}, // info
    {0xE99A, 0xE0B7}, // chat (assistant)
    {0xE9D9, 0xE85C}, // assessment
    {0xEB9F, 0xE2C7}, // folder
    {0xEC4A, 0xE9E4}, // speed
    {0xEDA2, 0xE1DB}, // storage (drive)
    {0xEDE1, 0xE2C6}, // file_upload (export)
    {0xEE94, 0xE24D}, // insert_drive_file (unnamed)
    {0xF3B1, 0xE9BA}, // logout
    {0xF7AF, 0xE15B}, // remove (line tool)
};

} // namespace

char32_t GlypheIcone(int code)
{
    if (code <= 0)
        return 0;
    const auto it = std::lower_bound(std::begin(CIcones), std::end(CIcones), code,
                                     [](const TxIcone& i, int c) { return i.Code < c; });
    if (it != std::end(CIcones) && it->Code == code)
        return it->Glyphe;
    return char32_t(code);
}

QVector<int> CodesIcones()
{
    QVector<int> r;
    for (const auto& i : CIcones)
        r << i.Code;
    return r;
}

} // namespace zov
