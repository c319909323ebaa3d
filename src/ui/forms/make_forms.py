#!/usr/bin/env python3
"""Writes main_small.ui, main_large.ui and roles.h from one table of controls.

Both layouts carry the same controls under the same role names; only the prefix (小 / 大)
and the geometry differ. Keeping them in one table keeps the two forms from drifting apart.
roles.h names every role once as a C++ constant, so a misspelt role does not compile.
The organ boxes come from organ_boxes.tsv, which is written from the organ catalogue.
Run from anywhere: python3 src/ui/forms/make_forms.py [--organs FILE] [--out FOLDER]
"""
import argparse
import pathlib
from xml.sax.saxutils import escape

HERE = pathlib.Path(__file__).resolve().parent

arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
arguments.add_argument("--organs", type=pathlib.Path, default=HERE / "organ_boxes.tsv")
arguments.add_argument("--out", type=pathlib.Path, default=HERE)
arguments = arguments.parse_args()

SMALL, LARGE = 0, 1

# (role, class, parent role, caption, small geometry, large geometry, extra properties)
# A geometry of None leaves the control out of that layout. Captions of combo boxes are
# their item lists.
controls = []


def add(role, cls, parent, caption=None, small=None, large="same", **extra):
    if large == "same":
        large = small
    controls.append((role, cls, parent, caption, small, large, extra))


def both(dx, dy, geometry):
    x, y, w, h = geometry
    return (x + dx, y + dy, w, h)


# ---- window level -------------------------------------------------------------------------
add("主高级选择夹", "QTabWidget", None, None, (0, 0, 1000, 687), (0, 0, 1240, 822))
add("提示透明标签", "QLabel", None, "", (368, 4, 620, 20), (600, 4, 620, 20))
PAGES = [("登录页", "登录"), ("诊断页", "诊断"), ("记录页", "记录"), ("设置页", "设置"),
         ("知识页", "知识"), ("帮助页", "帮助")]
for role, title in PAGES:
    add(role, "page", "主高级选择夹", title, (0, 0, 0, 0))

# ---- login tab ----------------------------------------------------------------------------
login_rows = [
        ("数据库标签", "QLabel", "数据库", (0, 2, 60, 20)),
        ("数据库编辑框", "QLineEdit", None, (64, 0, 300, 24)),
        ("新建数据库按钮", "QPushButton", "新建", (372, 0, 70, 26)),
        ("浏览数据库按钮", "QPushButton", "浏览", (448, 0, 70, 26)),
        ("登陆码标签", "QLabel", "登录密码", (0, 42, 60, 20)),
        ("登陆码编辑框", "QLineEdit", None, (64, 40, 300, 24)),
        ("确定登录按钮", "QPushButton", "登录", (372, 40, 146, 26)),
        ("首次使用提示标签", "QLabel", "如果首次使用本软件，请先点击新建按钮，新建一超声数据库后再登录。", (0, 88, 520, 20)),
        ("升级提醒图片框", "QLabel", "", (0, 124, 32, 32)),
        ("升级数据库标签", "QLabel", " 正在升级数据库，请勿关闭软件！", (40, 130, 300, 20)),
    ]
for role, cls, caption, g in login_rows:
    add(role, cls, "登录页", caption, both(250, 170, g), both(370, 250, g))
# Said in red while no backup of the database has succeeded for three days.
backup_reminder = (0, 170, 520, 40)
add("备份提醒标签", "QLabel", "登录页", "", both(250, 170, backup_reminder), both(370, 250, backup_reminder),
    styleSheet="<string>color: red;</string>")

# ---- diagnosis tab: exam form -------------------------------------------------------------
add("诊断分组框", "QGroupBox", "诊断页", "", (4, 0, 496, 428), (4, 0, 600, 498))
form_small = {
    "姓名标签": (6, 19, 26, 18), "姓名编辑框": (32, 16, 72, 24),
    "性别标签": (108, 19, 26, 18), "性别编辑框": (134, 16, 30, 24),
    "年龄标签": (168, 19, 26, 18), "年龄编辑框": (194, 16, 40, 24), "岁标签": (236, 19, 16, 18),
    "地址标签": (256, 19, 26, 18), "地址编辑框": (282, 16, 94, 24),
    "科室标签": (378, 19, 26, 18), "送检科室组合框": (404, 16, 82, 24),
    "检查日期标签": (6, 47, 26, 18), "检查日期框": (32, 44, 136, 24),
    "送检医师标签": (174, 47, 50, 18), "送检医师组合框": (226, 44, 92, 24),
    "检查医师标签": (324, 47, 50, 18), "检查医师组合框": (376, 44, 110, 24),
    "超声所见透明标签": (6, 74, 480, 18), "个人模板按钮": (460, 72, 22, 22),
    "超声所见编辑框": (6, 92, 480, 140),
    "超声提示透明标签": (6, 236, 200, 18), "超声提示编辑框": (6, 254, 480, 58),
    "备注透明标签": (6, 314, 200, 18), "备注编辑框": (6, 332, 480, 64),
    "新建按钮": (6, 398, 80, 26), "记录备案按钮": (92, 398, 96, 26), "打印诊断报告按钮": (194, 398, 96, 26),
    "工作列表按钮": (296, 398, 77, 26), "PACS发送状态按钮": (377, 398, 113, 26),
}
form_large = {
    "姓名标签": (8, 21, 26, 18), "姓名编辑框": (36, 18, 88, 24),
    "性别标签": (130, 21, 26, 18), "性别编辑框": (158, 18, 36, 24),
    "年龄标签": (200, 21, 26, 18), "年龄编辑框": (228, 18, 70, 24), "岁标签": (302, 21, 16, 18),
    "地址标签": (325, 21, 26, 18), "地址编辑框": (351, 18, 100, 24),
    "科室标签": (457, 21, 26, 18), "送检科室组合框": (485, 18, 107, 24),
    "检查日期标签": (8, 51, 26, 18), "检查日期框": (36, 48, 160, 24),
    "送检医师标签": (204, 51, 50, 18), "送检医师组合框": (256, 48, 130, 24),
    "检查医师标签": (394, 51, 50, 18), "检查医师组合框": (446, 48, 146, 24),
    "超声所见透明标签": (8, 80, 584, 18), "个人模板按钮": (570, 78, 22, 22),
    "超声所见编辑框": (8, 98, 584, 180),
    "超声提示透明标签": (8, 282, 200, 18), "超声提示编辑框": (8, 300, 584, 72),
    "备注透明标签": (8, 376, 200, 18), "备注编辑框": (8, 394, 584, 68),
    "新建按钮": (8, 466, 90, 26), "记录备案按钮": (104, 466, 100, 26), "打印诊断报告按钮": (210, 466, 100, 26),
    "工作列表按钮": (316, 466, 111, 26), "PACS发送状态按钮": (431, 466, 163, 26),
}
form_classes = {
    "姓名标签": ("QLabel", "姓名"), "姓名编辑框": ("QLineEdit", None),
    "性别标签": ("QLabel", "性别"), "性别编辑框": ("QLineEdit", None),
    "年龄标签": ("QLabel", "年龄"), "年龄编辑框": ("QLineEdit", None), "岁标签": ("QLabel", "岁"),
    "地址标签": ("QLabel", "地址"), "地址编辑框": ("QLineEdit", None),
    "科室标签": ("QLabel", "科室"), "送检科室组合框": ("QComboBox", []),
    "检查日期标签": ("QLabel", "日期"), "检查日期框": ("QDateTimeEdit", None),
    "送检医师标签": ("QLabel", "送检医师"), "送检医师组合框": ("QComboBox", []),
    "检查医师标签": ("QLabel", "检查医师"), "检查医师组合框": ("QComboBox", []),
    "超声所见透明标签": ("QLabel", "超声所见："), "个人模板按钮": ("QToolButton", "模"),
    "超声所见编辑框": ("QPlainTextEdit", None),
    "超声提示透明标签": ("QLabel", "超声提示："), "超声提示编辑框": ("QPlainTextEdit", None),
    "备注透明标签": ("QLabel", "备注："), "备注编辑框": ("QPlainTextEdit", None),
    "新建按钮": ("QPushButton", "新建"), "记录备案按钮": ("QPushButton", "记录备案"),
    "打印诊断报告按钮": ("QPushButton", "打印报告"),
    # The hospital link, shown only while it is configured.
    "工作列表按钮": ("QPushButton", "工作列表"), "PACS发送状态按钮": ("QPushButton", ""),
}
for role, (cls, caption) in form_classes.items():
    add(role, cls, "诊断分组框", caption, form_small[role], form_large[role])

# ---- diagnosis tab: video, pictures, captured images --------------------------------------
# The capture-region bars are placed from the video picture's offset inside their parent:
# small layout 11,42 (group at 10,22, picture at 1,20), large layout 38,14 (picture inside
# the group). The small layout's video area therefore counts from 22 pixels above the page,
# so that the group's top edge is the page's.
# The group's caption stays clear of the black picture: above it in the small layout, at
# the right end, over the buttons, in the large one.
add("视频区外形框", "QWidget", "诊断页", None, (500, -22, 496, 678), None)
add("视频分组框", "QGroupBox", "视频区外形框", "视频未启动", (10, 22, 460, 402), None)
add("视频分组框", "QGroupBox", "诊断页", "视频未启动", None, (612, 0, 617, 365),
    alignment="<set>Qt::AlignRight|Qt::AlignVCenter</set>")
add("视频背景标签", "QLabel", "视频分组框", "", None, (38, 14, 458, 343))
add("视频标签", "QLabel", "视频分组框", "", (1, 20, 458, 343), (38, 14, 458, 343))
add("无法连接提示标签", "QLabel", "视频分组框", "      无法连接视频设备哦", (40, 60, 380, 24), (77, 60, 380, 24))
add("无法连接原因标签", "QLabel", "视频分组框",
    "\r\n    1、您的视频设备没有安装驱动程序？\r\n\r\n    2、您的视频设备没有连接到电脑？或者接触不良？\r\n\r\n    3、其他软件正占用视频设备？请关闭其他工作站软件。\r\n\r\n    4、您还没有视频设备？",
    (40, 90, 400, 200), (77, 90, 400, 200))
video_buttons = [("启动视频按钮", "启动/停止"), ("视频格式按钮", "视频格式"), ("视频设备按钮", "视频设备"),
                 ("采集区域按钮", "采集区域"), ("采集图像按钮", "采集图像")]
for i, (role, caption) in enumerate(video_buttons):
    add(role, "QPushButton", "视频分组框", caption, (4 + i * 91, 367, 88, 28), (504, 20 + i * 40, 104, 32))
for role in ("左标签", "右标签", "上标签", "下标签"):
    add(role, "QLabel", "视频区外形框", "", (0, 0, 5, 5), None)
    add(role, "QLabel", "视频分组框", "", None, (0, 0, 5, 5))
add("诊断画板", "QLabel", "视频区外形框", "", (10, 428, 472, 184), None)
add("诊断画板", "QLabel", "诊断页", "", None, (624, 370, 592, 231))
add("截图超级列表框", "QListWidget", "诊断页", None, (4, 432, 342, 82), (624, 606, 492, 106))
add("清空且删除按钮", "QPushButton", "诊断页", " 清空且删除图片", (350, 432, 150, 39), (1120, 606, 110, 50))
add("清空不删除按钮", "QPushButton", "诊断页", " 清空不删除图片", (350, 475, 150, 39), (1120, 662, 110, 50))
for role in ("模拟诊断画板", "合并图片画板", "截图画板", "设备原始图片画板", "图片组画板"):
    add(role, "QLabel", "诊断页", "", (0, 0, 64, 64), (0, 0, 75, 75))

# ---- diagnosis tab: findings panel --------------------------------------------------------
add("快捷分组框", "QGroupBox", "诊断页", "快捷", (4, 518, 496, 134), None)
add("模板高级选择夹", "QTabWidget", "快捷分组框", None, (80, 12, 410, 118), None)
add("模板高级选择夹", "QTabWidget", "诊断页", None, None, (4, 502, 600, 286))
add("器官页0", "page", "模板高级选择夹", "", (0, 0, 0, 0), None)
add("器官页1", "page", "模板高级选择夹", "", (0, 0, 0, 0), None)
add("快捷模板页", "page", "模板高级选择夹", "快捷模板", None, (0, 0, 0, 0))
add("个人模板页", "page", "模板高级选择夹", "个人模板", None, (0, 0, 0, 0))
quick = [("清空选择按钮", "清空选择"), ("快速描述按钮", "快速描述"), ("快速结论按钮", "快速结论"),
         ("快速备注按钮", "快速备注")]
for i, (role, caption) in enumerate(quick):
    add(role, "QPushButton", "快捷分组框", caption, (6, 18 + i * 28, 70, 25), None)
    add(role, "QPushButton", "快捷模板页", caption, None, (8, 10 + i * 40, 82, 32))

organ_boxes = []
organ_lines = [line.split("\t") for line in arguments.organs.read_text(encoding="utf-8").splitlines()
               if line and not line.startswith("#")]
# Small layout: a box is as wide as its caption needs at the form font (a four-character
# caption needs 76 pixels); a row that would run past the page goes on in the row below.
SMALL_PAGE_RIGHT = 400
small_place = {}
for page, row in sorted({(int(page), int(row)) for _, _, page, row, _ in organ_lines}):
    x, y = 4, 4 + (row - 1) * 24
    for control, caption, *_ in sorted((l for l in organ_lines if (int(l[2]), int(l[3])) == (page, row)),
                                       key=lambda l: int(l[4])):
        width = 64 if len(caption) <= 3 else 76
        if x + width > SMALL_PAGE_RIGHT:
            x, y = 4, y + 24
        small_place[control] = (x, y, width, 22)
        x += width + 2
for control, caption, page, row, column in organ_lines:
    page, row, column = int(page), int(row), int(column)
    organ_boxes.append(control)
    small = small_place[control]
    large_row = row + 4 * page
    large = (100 + (column - 1) * 82, 10 + (large_row - 1) * 40, 80, 24)
    add(control, "QCheckBox", f"器官页{page}", caption, small, None)
    add(control, "QCheckBox", "快捷模板页", caption, None, large)
add("图形按钮1", "QToolButton", "器官页0", "▶", (380, 76, 20, 20), None)
add("图形按钮2", "QToolButton", "器官页1", "◀", (380, 76, 20, 20), None)

add("疾病选择外形框", "QFrame", "诊断页", None, (90, 300, 214, 234), (100, 380, 214, 234))
add("疾病选择列表框", "QListWidget", "疾病选择外形框", None, (0, 0, 214, 206))
add("清空所有项按钮", "QPushButton", "疾病选择外形框", "清空所有项", (2, 208, 104, 24))
add("确认并退出按钮", "QPushButton", "疾病选择外形框", "确认并退出", (108, 208, 104, 24))

# The template folder page of the large layout: placeholders for the personal templates.
template_page = [
    ("模板夹树型框", "QTreeWidget", None, (8, 8, 180, 240)),
    ("模板夹器官标签", "QLabel", "器官名称", (196, 10, 54, 18)), ("模板夹器官编辑框", "QLineEdit", None, (252, 8, 120, 24)),
    ("模板夹疾病标签", "QLabel", "疾病名称", (380, 10, 54, 18)), ("模板夹疾病编辑框", "QLineEdit", None, (436, 8, 152, 24)),
    ("模板夹描述标签", "QLabel", "描述", (196, 40, 30, 18)), ("模板夹描述编辑框", "QPlainTextEdit", None, (228, 38, 360, 100)),
    ("模板夹结论标签", "QLabel", "结论", (196, 146, 30, 18)), ("模板夹结论编辑框", "QPlainTextEdit", None, (228, 144, 360, 54)),
    ("模板夹选择框", "QCheckBox", "修改或添加模板", (228, 204, 130, 22)),
    ("模板夹还原按钮", "QPushButton", "还原", (370, 204, 100, 24)),
    ("模板夹确认按钮", "QPushButton", "调用", (488, 204, 100, 24)),
    ("模板夹提示透明标签", "QLabel", "", (196, 232, 392, 18)),
]
for role, cls, caption, g in template_page:
    add(role, cls, "个人模板页", caption, None, g)

# ---- records tab --------------------------------------------------------------------------
def records(role, cls, caption, small, large=None):
    add(role, cls, "记录页", caption, small, large or both(0, 0, small))


records("记录树型框", "QTreeView", None, (4, 4, 200, 648), (4, 4, 240, 784))
view = [
    ("记录姓名标签", "QLabel", "姓名", (212, 8, 26, 18)), ("记录姓名编辑框", "QLineEdit", None, (240, 6, 72, 24)),
    ("记录性别标签", "QLabel", "性别", (318, 8, 26, 18)), ("记录性别编辑框", "QLineEdit", None, (346, 6, 30, 24)),
    ("记录年龄标签", "QLabel", "年龄", (382, 8, 26, 18)), ("记录年龄编辑框", "QLineEdit", None, (410, 6, 40, 24)),
    ("记录岁标签", "QLabel", "岁", (452, 8, 16, 18)),
    ("记录地址标签", "QLabel", "地址", (472, 8, 36, 18)), ("记录地址编辑框", "QLineEdit", None, (510, 6, 94, 24)),
    ("记录科室标签", "QLabel", "科室", (616, 8, 26, 18)), ("记录科室编辑框", "QLineEdit", None, (644, 6, 90, 24)),
    ("记录日期框", "QDateTimeEdit", None, (212, 36, 150, 24)),
    ("记录送检医师标签", "QLabel", "送检医师", (370, 38, 50, 18)), ("记录送检医师编辑框", "QLineEdit", None, (422, 36, 100, 24)),
    ("记录检查医师标签", "QLabel", "检查医师", (530, 38, 50, 18)), ("记录检查医师编辑框", "QLineEdit", None, (582, 36, 100, 24)),
    ("记录画板", "QLabel", "", (212, 66, 472, 184)),
    ("记录描述编辑框", "QPlainTextEdit", None, (212, 256, 522, 150)),
    ("记录结论编辑框", "QPlainTextEdit", None, (212, 412, 522, 80)),
    ("记录备注编辑框", "QPlainTextEdit", None, (212, 498, 522, 40)),
    ("打印记录报告按钮", "QPushButton", "打印报告", (212, 546, 96, 26)),
    # The hospital link: the exam shown, its state in the PACS, the exams not yet archived there.
    ("发送到PACS按钮", "QPushButton", "发送到PACS", (314, 546, 96, 26)),
    ("未归档按钮", "QPushButton", "", (416, 546, 96, 26)),
    ("PACS状态标签", "QLabel", "", (518, 548, 216, 22)),
]
# The large layout's report texts take the width up to the search group.
large_view = {"记录描述编辑框": (252, 276, 732, 230), "记录结论编辑框": (252, 514, 732, 120),
              "记录备注编辑框": (252, 642, 732, 60), "打印记录报告按钮": (252, 712, 96, 26),
              "发送到PACS按钮": (354, 712, 96, 26), "未归档按钮": (456, 712, 96, 26),
              "PACS状态标签": (558, 714, 426, 22)}
for role, cls, caption, g in view:
    records(role, cls, caption, g, large_view.get(role, both(40, 20, g)))
add("搜索分组框", "QGroupBox", "记录页", "搜索", (742, 4, 250, 648), (992, 4, 242, 784))
search = [
    ("搜姓名标签", "QLabel", "患者姓名", (8, 24, 50, 18)), ("搜姓名编辑框", "QLineEdit", None, (60, 22, 150, 24)),
    ("开单人标签", "QLabel", "送检医师", (8, 54, 50, 18)), ("开单人编辑框", "QLineEdit", None, (60, 52, 150, 24)),
    ("报告人标签", "QLabel", "检查医师", (8, 84, 50, 18)), ("报告人编辑框", "QLineEdit", None, (60, 82, 150, 24)),
    ("关键字标签", "QLabel", "关键字", (8, 114, 50, 18)), ("关键字编辑框", "QLineEdit", None, (60, 112, 130, 24)),
    ("关键字调节器", "QSpinBox", None, (192, 112, 18, 24)),
    ("排除标签", "QLabel", "不含", (8, 144, 50, 18)), ("排除字编辑框", "QLineEdit", None, (60, 142, 150, 24)),
    ("搜索按钮", "QPushButton", "搜索", (8, 174, 100, 26)), ("清空搜索按钮", "QPushButton", "清空", (112, 174, 98, 26)),
    ("搜索结果超级列表框", "QTreeWidget", None, (8, 206, 226, 300)),
    ("导出科组合框", "QComboBox", ["所有科"], (8, 514, 130, 24)),
    ("甲日期框", "QDateEdit", None, (8, 544, 104, 24)), ("至标签", "QLabel", "至", (114, 547, 14, 18)),
    ("乙日期框", "QDateEdit", None, (130, 544, 104, 24)),
    ("导出按钮", "QPushButton", "导出", (142, 514, 70, 24)), ("调节器", "QSpinBox", None, (214, 514, 18, 24)),
]
for role, cls, caption, g in search:
    add(role, cls, "搜索分组框", caption, g, g)

# ---- settings tab -------------------------------------------------------------------------
ADD_DELETE = ["增加", "删除"]


def placeholder(text):
    return {"placeholderText": f"<string>{text}</string>"}


AE_BOX = {"maxLength": "<number>16</number>", **placeholder("AE名称")}


# A DICOM server's row in the PACS group: caption, address, port, AE title, "测试连接".
def peer_row(role, caption, y):
    return [(f"{role}标签", "QLabel", caption, (8, y + 3, 52, 18)),
            (f"{role}地址编辑框", "QLineEdit", None, (62, y, 150, 22), placeholder("地址")),
            (f"{role}端口编辑框", "QLineEdit", None, (216, y, 56, 22), placeholder("端口")),
            (f"{role}AE编辑框", "QLineEdit", None, (276, y, 110, 22), AE_BOX),
            (f"{role}测试连接按钮", "QPushButton", "测试连接", (392, y - 1, 80, 24))]


settings_groups = [
    ("超声检查医师增删组", "超声检查医师增删", (10, 8, 480, 60), [
        ("超声医师设置组合框", "QComboBox", [], (10, 24, 160, 24)),
        ("超声增删组合框", "QComboBox", ADD_DELETE, (180, 24, 80, 24)),
        ("超声医师确定按钮", "QPushButton", "确定", (270, 23, 70, 26)),
    ]),
    ("密码修改组", "软件登录密码修改", (10, 76, 480, 96), [
        ("原密码标签", "QLabel", "原密码", (10, 27, 40, 18)), ("原密码编辑框", "QLineEdit", None, (52, 24, 100, 24)),
        ("新密码标签", "QLabel", "新密码", (162, 27, 40, 18)), ("新密码编辑框", "QLineEdit", None, (204, 24, 100, 24)),
        ("再确认标签", "QLabel", "再确认", (314, 27, 40, 18)), ("再确认编辑框", "QLineEdit", None, (356, 24, 100, 24)),
        ("密码修改确定按钮", "QPushButton", "确定", (10, 58, 70, 26)),
        ("密码修改说明标签", "QLabel", "（公共密码，更改后请告知每位超声医师）", (90, 62, 380, 18)),
    ]),
    ("送检科室设置组", "送检科室设置", (10, 180, 480, 90), [
        ("送检科室设置标签", "QLabel", "送检科室", (10, 27, 52, 18)),
        ("送检科室设置组合框", "QComboBox", [], (64, 24, 150, 24)),
        ("科室增删标签", "QLabel", "科室增删", (224, 27, 52, 18)),
        ("送检科室增删组合框", "QComboBox", ADD_DELETE, (278, 24, 80, 24)),
        ("送检科室确定按钮", "QPushButton", "确定", (370, 23, 70, 26)),
        ("送检科室说明标签", "QLabel", "（先设置好此项，才能设置科室内的医师）", (10, 60, 460, 18)),
    ]),
    ("送检科室医师组", "送检科室医师", (10, 278, 480, 122), [
        ("送检科室选择标签", "QLabel", "送检科室", (10, 27, 52, 18)),
        ("送检科室选择组合框", "QComboBox", [], (64, 24, 150, 24)),
        ("送检医师选择标签", "QLabel", "送检医师", (224, 27, 52, 18)),
        ("送检医师选择组合框", "QComboBox", [], (278, 24, 150, 24)),
        ("人员增删标签", "QLabel", "人员增删", (10, 59, 52, 18)),
        ("送检医师增删组合框", "QComboBox", ADD_DELETE, (64, 56, 80, 24)),
        ("送检医师确定按钮", "QPushButton", "确定", (154, 55, 70, 26)),
        ("送检医师说明标签", "QLabel", "（先设置好送检科室，然后才能设置此项）", (10, 92, 460, 18)),
    ]),
    ("报告单标题设置组", "报告单标题设置", (500, 8, 480, 90), [
        ("报告单标题标签", "QLabel", "报告单标题", (10, 27, 64, 18)),
        ("报告单标题编辑框", "QLineEdit", None, (78, 24, 300, 24)),
        ("报告单标题确定按钮", "QPushButton", "确定", (388, 23, 70, 26)),
        ("报告单标题说明标签", "QLabel", "（如：某某医院超声影像报告单）", (10, 60, 460, 18)),
    ]),
    ("超声报告类型组", "超声报告类型", (500, 106, 480, 60), [
        ("报告类型标签", "QLabel", "报告类型", (10, 27, 64, 18)),
        ("报告类型组合框", "QComboBox", ["彩超报告", "B超报告"], (78, 24, 110, 24)),
        ("报告类型说明标签", "QLabel", "（可选B超报告或彩超报告）", (198, 27, 270, 18)),
    ]),
    ("报告单纸张大小组", "报告单纸张大小", (500, 174, 480, 60), [
        ("报告纸张标签", "QLabel", "报告单纸张", (10, 27, 64, 18)),
        ("报告纸张组合框", "QComboBox", ["16开纸", " A4纸"], (78, 24, 110, 24)),
        ("报告纸张说明标签", "QLabel", "（可选A4纸或16开纸）", (198, 27, 270, 18)),
    ]),
    ("输入字体大小组", "输入字体大小", (500, 242, 480, 60), [
        ("字体大小标签", "QLabel", "字体大小", (10, 27, 64, 18)),
        ("字体大小组合框", "QComboBox", ["小五 9磅", "默认 10磅", "五号 11磅", "小四 12磅", "四号 14磅"], (78, 24, 110, 24)),
        ("字体大小说明标签", "QLabel", "（诊断报告输入字体大小）", (198, 27, 270, 18)),
    ]),
    ("PACS工作列表组", "PACS/工作列表", (500, 308, 480, 106), [
        ("本站AE标签", "QLabel", "本站AE", (8, 23, 52, 18)),
        ("本站AE编辑框", "QLineEdit", None, (62, 20, 150, 22), AE_BOX),
        ("本站端口标签", "QLabel", "接收端口", (220, 23, 52, 18)),
        ("本站端口编辑框", "QLineEdit", None, (276, 20, 70, 22), placeholder("存储确认")),
        *peer_row("PACS", "PACS", 48),
        *peer_row("工作列表", "工作列表", 76),
    ]),
    ("备份组", "备份", (10, 450, 480, 140), [
        ("备份文件夹标签", "QLabel", "备份文件夹", (10, 27, 64, 18)),
        ("备份文件夹编辑框", "QLineEdit", None, (78, 24, 244, 24)),
        ("备份浏览按钮", "QPushButton", "浏览", (328, 23, 60, 26)),
        ("立即备份按钮", "QPushButton", "立即备份", (394, 23, 76, 26)),
        ("关闭时备份选择框", "QCheckBox", "关闭窗口时备份", (10, 56, 150, 22)),
        ("每天备份选择框", "QCheckBox", "运行时每天备份一次", (170, 56, 180, 22)),
        ("上次备份标签", "QLabel", "", (10, 82, 460, 52)),
    ]),
]
for group, title, g, members in settings_groups:
    add(group, "QGroupBox", "设置页", title, g, both(130, 40, g))
    for role, cls, caption, mg, *extra in members:
        add(role, cls, group, caption, mg, mg, **(extra[0] if extra else {}))
bottom_row = [
    ("采集卡取图单选框", "QRadioButton", "通过采集卡取图", (20, 418, 140, 22)),
    ("视频框取图单选框", "QRadioButton", "通过视频框取图", (170, 418, 140, 22)),
    ("显示个人模板按钮选择框", "QCheckBox", "显示个人模板按钮", (520, 418, 150, 22)),
    ("显示标志选择框", "QCheckBox", "显示医疗标志", (680, 418, 140, 22)),
]
for role, cls, caption, g in bottom_row:
    add(role, cls, "设置页", caption, g, both(130, 40, g))

# ---- knowledge and help tabs --------------------------------------------------------------
# A row of page buttons in a group box above each browser box; the first page is checked.
CHECKED = {"checked": "<bool>true</bool>"}
knowledge = ["参考值", "头颅", "颈部", "胸部", "腹部", "外阴", "四肢", "体表", "妇科", "孕产"]
add("知识选项分组框", "QGroupBox", "知识页", "选项", (24, 6, 944, 54), (12, 8, 1212, 58))
for i, name in enumerate(knowledge):
    add(f"{name}单选框", "QRadioButton", "知识选项分组框", name, (16 + i * 92, 22, 80, 22), (20 + i * 118, 24, 96, 22),
        **(CHECKED if i == 0 else {}))
add("知识超文本浏览框", "QTextBrowser", "知识页", None, (24, 68, 944, 540), (12, 74, 1212, 712))
help_pages = [("欢迎使用单选框", "欢迎使用"), ("设备连接单选框", "设备连接"), ("使用方法单选框", "软件使用"),
              ("技术支持单选框", "技术支持"), ("其他软件单选框", "其他软件")]
add("帮助分组框", "QGroupBox", "帮助页", "帮助", (24, 6, 944, 54), (12, 8, 1212, 58))
for i, (role, caption) in enumerate(help_pages):
    add(role, "QRadioButton", "帮助分组框", caption, (16 + i * 110, 22, 96, 22), (20 + i * 140, 24, 110, 22),
        **(CHECKED if i == 0 else {}))
add("帮助超文本浏览框", "QTextBrowser", "帮助页", None, (24, 68, 944, 544), (12, 74, 1212, 712))


# ---- writing ------------------------------------------------------------------------------
def string(text):
    return f"<string>{escape(text)}</string>"


# Boxes that offer a fixed choice; every other combo box also takes typed text.
FIXED_CHOICE = {"超声增删组合框", "送检科室增删组合框", "送检医师增删组合框", "报告类型组合框", "报告纸张组合框",
                "字体大小组合框", "导出科组合框"}


# Picture areas show their bounds even while empty; the video areas are black.
FRAMED = {"诊断画板", "记录画板", "升级提醒图片框"}
DARK = {"视频标签", "视频背景标签"}
# Labels whose texts run to several lines.
WRAPPED = {"备份提醒标签", "上次备份标签"}


def properties(role, cls, caption, extra):
    out = []
    if caption is not None:
        if cls == "QComboBox":
            pass
        elif cls == "QGroupBox":
            out.append(("title", string(caption)))
        elif cls != "page":
            out.append(("text", string(caption)))
    if cls == "QComboBox" and role not in FIXED_CHOICE:
        # Enter must not add the typed text to a list: the lists follow the settings only.
        out.append(("editable", "<bool>true</bool>"))
        out.append(("insertPolicy", "<enum>QComboBox::NoInsert</enum>"))
    if cls in ("QDateTimeEdit",):
        out.append(("displayFormat", string("yyyy-MM-dd HH:mm")))
        out.append(("calendarPopup", "<bool>true</bool>"))
    if cls == "QDateEdit":
        out.append(("displayFormat", string("yyyy-MM-dd")))
        out.append(("calendarPopup", "<bool>true</bool>"))
    if role in WRAPPED:
        out.append(("wordWrap", "<bool>true</bool>"))
        out.append(("alignment", "<set>Qt::AlignLeft|Qt::AlignTop</set>"))
    if cls == "QLabel" and caption and "\r\n" in caption:
        out.append(("alignment", "<set>Qt::AlignLeft|Qt::AlignTop</set>"))
    if cls == "QFrame" or role in FRAMED:
        out.append(("frameShape", "<enum>QFrame::Box</enum>"))
    if role in ("记录树型框", "模板夹树型框"):
        out.append(("headerHidden", "<bool>true</bool>"))
    if role in DARK:
        out.append(("styleSheet", string("background: black;")))
    for key, value in extra.items():
        out.append((key, value))
    return out


def write(layout, prefix, name, size, path):
    present = [c for c in controls if c[4 + layout] is not None]
    children = {}
    for c in present:
        children.setdefault(c[2], []).append(c)

    def widget(c, indent):
        role, cls, parent, caption, small, large, extra = c
        pad = " " * indent
        real = "QWidget" if cls == "page" else cls
        lines = [f'{pad}<widget class="{real}" name="{prefix}{role}">']
        if cls == "page":
            lines.append(f'{pad} <attribute name="title">{string(caption or "")}</attribute>')
        else:
            x, y, w, h = c[4 + layout]
            lines.append(f'{pad} <property name="geometry"><rect><x>{x}</x><y>{y}</y>'
                         f'<width>{w}</width><height>{h}</height></rect></property>')
        for key, value in properties(role, cls, caption, extra):
            lines.append(f'{pad} <property name="{key}">{value}</property>')
        if cls == "QComboBox":
            for item in caption or []:
                lines.append(f'{pad} <item><property name="text">{string(item)}</property></item>')
        for child in children.get(role, []):
            lines.extend(widget(child, indent + 1))
        lines.append(f"{pad}</widget>")
        return lines

    w, h = size
    body = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Generated by make_forms.py from its control table; edit the table, not this file. -->",
        '<ui version="4.0">',
        f" <class>{name}</class>",
        f' <widget class="QWidget" name="{name}">',
        f'  <property name="geometry"><rect><x>0</x><y>0</y><width>{w}</width><height>{h}</height></rect></property>',
        '  <property name="font"><font><family>WenQuanYi Zen Hei</family><pointsize>9</pointsize></font></property>',
        f'  <property name="windowTitle">{string("Lumeso超声工作站 V3.8")}</property>',
    ]
    for c in children.get(None, []):
        body.extend(widget(c, 2))
    body += [" </widget>", " <resources/>", " <connections/>", "</ui>", ""]
    path.write_text("\n".join(body), encoding="utf-8")


def write_roles(path):
    classes = {}
    for role, cls, *_ in controls:
        cls = "QWidget" if cls == "page" else cls
        if classes.setdefault(role, cls) != cls:
            raise SystemExit(f"{role} is a {classes[role]} in one place and a {cls} in another")
    body = [
        "// Generated by make_forms.py from its control table; edit the table, not this file.",
        "#pragma once",
        "",
    ]
    body += [f"class {cls};" for cls in sorted(set(classes.values()))]
    body += [
        "",
        "// Every control role of the two main-window forms. A control's objectName is the layout",
        "// prefix (小 or 大) followed by its role; some roles exist in one layout only.",
        "namespace lumeso::ui::roles {",
        "",
        "// A role whatever its class, for tables that mix classes.",
        "struct AnyRole {",
        "    const char16_t* name;",
        "};",
        "",
        "// A role with the class its control has in both forms: a look-up returns that class, so",
        "// asking for the wrong one does not compile.",
        "template <typename Widget>",
        "struct Role : AnyRole {",
        "    constexpr explicit Role(const char16_t* roleName) : AnyRole{roleName} {}",
        "};",
        "",
    ]
    body += [f'inline constexpr Role<{cls}> {role}{{u"{role}"}};' for role, cls in classes.items()]
    body += ["", "// The findings panel's organ boxes in organ-number order (organ 1 first).",
             "inline constexpr Role<QCheckBox> organBoxes[] = {"]
    body += [f"    {role}," for role in organ_boxes]
    body += ["};", "", "}  // namespace lumeso::ui::roles", ""]
    path.write_text("\n".join(body), encoding="utf-8")


arguments.out.mkdir(parents=True, exist_ok=True)
write(SMALL, "小", "window", (1000, 687), arguments.out / "main_small.ui")
write(LARGE, "大", "window6", (1240, 822), arguments.out / "main_large.ui")
write_roles(arguments.out / "roles.h")
