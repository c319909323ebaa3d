#pragma once

#include "ui/forms/roles.h"

// The page buttons of the knowledge and help tabs as the user sees them, in the order of the
// archive's pages (help::pages()).
inline constexpr lumeso::ui::roles::Role<QRadioButton> kPageButtons[] = {
    lumeso::ui::roles::参考值单选框,
    lumeso::ui::roles::头颅单选框,
    lumeso::ui::roles::颈部单选框,
    lumeso::ui::roles::胸部单选框,
    lumeso::ui::roles::腹部单选框,
    lumeso::ui::roles::外阴单选框,
    lumeso::ui::roles::四肢单选框,
    lumeso::ui::roles::体表单选框,
    lumeso::ui::roles::妇科单选框,
    lumeso::ui::roles::孕产单选框,
    lumeso::ui::roles::欢迎使用单选框,
    lumeso::ui::roles::设备连接单选框,
    lumeso::ui::roles::使用方法单选框,
    lumeso::ui::roles::技术支持单选框,
    lumeso::ui::roles::其他软件单选框,
};
