#pragma once

// The page buttons of the knowledge and help tabs as the user sees them, in the order of the
// archive's pages (help::pages()).
inline const char* const kPageButtons[] = {"参考值单选框",
                                           "头颅单选框",
                                           "颈部单选框",
                                           "胸部单选框",
                                           "腹部单选框",
                                           "外阴单选框",
                                           "四肢单选框",
                                           "体表单选框",
                                           "妇科单选框",
                                           "孕产单选框",
                                           "欢迎使用单选框",
                                           "设备连接单选框",
                                           "使用方法单选框",
                                           "技术支持单选框",
                                           "其他软件单选框"};
