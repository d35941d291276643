# Writes the framework windows' objects: python3 .make_windows.py. They share one look, laid out for a
# portrait screen of 1080 by 1920 (the landscape desktop draws them smaller, and has its own loading layout).
import json

ATLAS = "Atlases/Windows/Windows.object"
FONT = "Fonts/Common/Main.asset"
GOLD, LIGHT, DIM = [0.93, 0.8, 0.52, 1], [0.92, 0.93, 0.95, 1], [0.62, 0.65, 0.7, 1]
YES, NO = [0.3, 0.62, 0.38, 1], [0.42, 0.47, 0.56, 1]


def obj(name, components=(), children=(), x=0, y=0, active=True):
    o = {"Name": name, "Components": list(components), "Children": list(children)}
    if x or y:
        o["Transform"] = {"LocalPosition": [x, y, 0]}
    if not active:
        o["Active"] = False
    return o


def sprite(name, w, h, depth, color=(1, 1, 1, 1), kind="Sliced", **extra):
    return {"Class": "WidgetSprite", "atlas": ATLAS, "spriteName": name, "type": kind, "width": w, "height": h,
            "depth": depth, "color": list(color), **extra}


def label(w, h, depth, size, color=LIGHT, text="", overflow="ResizeHeight", **extra):
    return {"Class": "WidgetLabel", "font": FONT, "fontSize": size, "text": text, "width": w, "height": h,
            "depth": depth, "color": list(color), "overflowMethod": overflow, **extra}


def button(name, x, y, w, h, depth, tint, caption="", close=False, anchors=None):
    """A tinted button that reports to its window; its caption is the child "button_label"."""
    return obj(name, [sprite("button", w, h, depth, tint) | (anchors or {}), {"Class": "WidgetCollider"},
                      {"Class": "WidgetButton", "hover": [min(1, c * 1.15) for c in tint[:3]] + [1],
                       "pressed": [c * 0.8 for c in tint[:3]] + [1], "duration": 0.1},
                      {"Class": "WindowButton", "isClose": close}],
               [obj("button_label", [label(w - 40, h - 20, depth + 2, 38, LIGHT, caption, "ShrinkContent",
                                          alignment="Center", effectStyle="Shadow",
                                          effectColor=[0, 0, 0, 0.5])])], x, y)


def close_button(x, y, depth, anchors=None):
    return obj("btn_close", [sprite("close", 72, 72, depth, kind="Simple") | (anchors or {}),
                             {"Class": "WidgetCollider"},
                             {"Class": "WidgetButton", "hover": [1, 1, 1, 1], "pressed": [0.75, 0.75, 0.75, 1]},
                             {"Class": "ButtonScale", "hover": [1.1, 1.1, 1.1], "pressed": [0.95, 0.95, 0.95]},
                             {"Class": "WindowButton", "isClose": True}], x=x, y=y)


def along(target, relative, bottom, top):
    """Anchors a widget's bottom and top to another's, `relative` up it; its sides stay its own."""
    return {"bottomAnchor": {"target": target, "relative": relative, "absolute": bottom},
            "topAnchor": {"target": target, "relative": relative, "absolute": top}}


def mask(depth=0, alpha=0.6):
    """Darkens and blocks whatever lies below the window."""
    return obj("mask", [sprite("white", 8000, 8000, depth, (0.02, 0.03, 0.05, alpha), "Simple"),
                        {"Class": "WidgetCollider"}])


def frame(w, h, depth=1):
    return sprite("frame", w, h, depth, (0.86, 0.72, 0.45, 1))


def window(name, panel_depth, component, children):
    return {"Components": [{"Class": "WidgetPanel", "depth": panel_depth}, component], "Children": children}


def write(name, content):
    with open(name + ".object", "w") as f:
        f.write(json.dumps(content, indent=1, ensure_ascii=False) + "\n")


def title(y, depth=5, w=760, anchors=None):
    return obj("title", [label(w, 60, depth, 48, GOLD, overflow="ShrinkContent", alignment="Center",
                               effectStyle="Shadow", effectColor=[0, 0, 0, 0.6]) | (anchors or {})], y=y)


# The splash: the emblem on the dark.
write("ui_splash", window("ui_splash", 10, {"Class": "UISplash"}, [
    mask(0, 1),
    obj("emblem", [sprite("emblem", 360, 360, 2, kind="Simple")], y=80),
]))

# The Korean notice, with texts of its own.
write("ui_ko_inform", window("ui_ko_inform", 11, {"Class": "UIKoInform", "TopWidget": "/top/notice",
                                                   "CenterWidget": "/center/emblem"}, [
    mask(0, 1),
    # Kept to the screen's top and middle, from which a notched screen moves them down.
    obj("top", [], [obj("notice", [label(900, 60, 3, 40, GOLD, "알림", alignment="Center")
                                   | along("/", 1, -295, -235)])], y=700),
    obj("center", [], [
        obj("emblem", [sprite("emblem", 240, 240, 2, kind="Simple") | along("/", 0.5, 40, 280)], y=160),
        obj("text", [label(860, 200, 3, 36, LIGHT, "이 게임은 인터넷에 연결되어 있어야 합니다.\n"
                           "일부 아이템은 유료로 구매할 수 있습니다.", alignment="Center")], y=-120),
    ]),
]))


def loading_children(wide):
    """The loading window's own parts. The theme's background goes in below them, at depth 0. The desktop's
    layout is drawn at 81/256 on a root 608 high, so it is laid out for 3413 by 1920, with parts 16/9 as large."""
    k = 16 / 9 if wide else 1
    n = lambda v: round(v * k)
    half_w, half_h = (1707, 960) if wide else (540, 960)
    bar_w = n(700) if wide else 900
    # A phone's screen may be taller than 9:16: the blocks keep to its edges (the window reaches 5 past them).
    # The desktop's layout is not anchored, and keeps its 16:9.
    edge = (lambda relative, bottom, top: {}) if wide else (lambda relative, bottom, top: along(
        "/", relative, bottom + (5 if relative == 0 else -5), top + (5 if relative == 0 else -5)))
    return [
        obj("top", [{"Class": "WidgetContainer", "width": 2 * half_w, "height": n(120), "depth": 10}
                    | edge(1, -120, 0)], [
            obj("version", [label(n(600), n(40), 12, n(28), DIM, overflow="ResizeFreely", pivot="Left")],
                x=-half_w + n(40)),
        ], y=half_h - n(60)),
        obj("logo_anchor", [{"Class": "WidgetContainer", "width": n(400), "height": n(400), "depth": 10}
                            | edge(1, -728, -328)], [
            obj("logo", [sprite("emblem", n(220) if wide else 300, n(220) if wide else 300, 12, kind="Simple")]),
        ], y=half_h * 0.45),
        obj("account", [sprite("account", n(96), n(96), 14, kind="Simple") | edge(1, -138, -42),
                        {"Class": "WidgetCollider"},
                        {"Class": "ButtonScale", "hover": [1.1, 1.1, 1.1], "pressed": [0.95, 0.95, 0.95]}],
            [obj("account_label", [label(n(300), n(36), 15, n(26), LIGHT, overflow="ResizeFreely",
                                          effectStyle="Shadow", effectColor=[0, 0, 0, 0.7])], y=-n(72))],
            x=half_w - n(90), y=half_h - n(90)),
        obj("bottom", [{"Class": "WidgetContainer", "width": bar_w + n(80), "height": n(260), "depth": 10}
                       | edge(0, 100, 360)], [
            obj("message", [label(bar_w, n(50), 13, n(34), LIGHT, overflow="ShrinkContent", alignment="Center",
                                  effectStyle="Shadow", effectColor=[0, 0, 0, 0.7])], y=n(70)),
            obj("slider", [{"Class": "WidgetSlider", "foregroundWidget": "/bottom/slider/fill",
                            "backgroundWidget": "/bottom/slider"},
                           sprite("bar", bar_w, n(28), 11, (0.08, 0.09, 0.11, 0.85))], [
                # Filled, so that the bar needs no measure of its full length.
                obj("fill", [sprite("white", bar_w - n(12), n(16), 12, (0.9, 0.72, 0.35, 1), "Filled",
                                    fillDirection="Horizontal")]),
            ]),
            obj("progress", [label(bar_w, n(40), 13, n(28), GOLD, overflow="ShrinkContent", alignment="Center",
                                   effectStyle="Shadow", effectColor=[0, 0, 0, 0.7])], y=-n(50)),
        ], y=-half_h + (n(160) if wide else 230)),
    ]


def loading(name, wide):
    fields = {"Class": "UILoading", "VersionLabel": "/top/version", "MessageLabel": "/bottom/message",
              "ProgressLabel": "/bottom/progress", "ProgressSlider": "/bottom/slider", "AnchorWidget": "/top",
              "AnchorLogo": "/logo_anchor", "BottomProgress": "/bottom", "IconAccount": "/account",
              "AccountLabel": "/account/account_label", "NewConfigs": []}
    write(name, window(name, 20, fields, loading_children(wide)))


loading("ui_loading", False)
loading("ui_pc_loading", True)


def dialog(name, depth, component, w, h, parts):
    return window(name, depth, component, [mask(), obj("dialog", [], [
        obj("bg", [frame(w, h)]),
        *parts,
    ])])


# The alert: a title, a message that grows the background, one or two buttons and a close button.
write("ui_alert", dialog("ui_alert", 120, {
    "Class": "UIAlert", "BgSprite": "/dialog/bg", "TitleLabel": "/dialog/title", "MessageLabel": "/dialog/message",
    "YesButton": "/dialog/btn_yes", "NoButton": "/dialog/btn_no", "CloseButton": "/dialog/btn_close"}, 900, 534, [
    title(200, anchors=along("/dialog/bg", 1, -100, -40)),
    obj("message", [label(760, 46, 5, 36, LIGHT)], y=20),
    button("btn_yes", -225, -180, 380, 110, 6, YES, anchors=along("/dialog/bg", 0, 32, 142)),
    button("btn_no", 225, -180, 380, 110, 6, NO, anchors=along("/dialog/bg", 0, 32, 142)),
    close_button(420, 0, 8, along("/dialog/bg", 1, -66, 6)),
]))

# The tip: a short message near the bottom, over everything, which lets the touches through.
write("ui_tip", window("ui_tip", 200, {"Class": "UITip", "MessageLabel": "/tip/message"}, [
    obj("tip", [sprite("panel", 880, 120, 1, (0.05, 0.06, 0.08, 0.85))], [
        obj("message", [label(820, 90, 3, 34, LIGHT, overflow="ShrinkContent", alignment="Center")]),
    ], y=-560),
]))

# The notice: a scrolling message with two answers that leave it open.
write("ui_inform_window", dialog("ui_inform_window", 110, {
    "Class": "UIInform", "TitleLabel": "/dialog/title", "UIScroll": "/dialog/view",
    "MessageLabel": "/dialog/view/message", "YesButton": "/dialog/btn_yes", "NoButton": "/dialog/btn_no",
    "CloseButton": "/dialog/btn_close"}, 940, 1200, [
    title(520),
    obj("view", [{"Class": "WidgetPanel", "depth": 111, "clipping": "SoftClip", "baseClipRegion": [0, 0, 800, 760],
                  "clipSoftness": [0, 12]},
                 {"Class": "WidgetScrollView", "movement": "Vertical", "restrictWithinPanel": True,
                  "disableDragIfFits": True}], [
        obj("message", [label(780, 40, 5, 34, LIGHT, pivot="Top", alignment="Left"), {"Class": "WidgetCollider"},
                        {"Class": "WidgetDragScrollView", "scrollView": "/dialog/view"}], y=370),
    ], y=60),
    button("btn_yes", -225, -480, 380, 110, 6, YES),
    button("btn_no", 225, -480, 380, 110, 6, NO),
    close_button(440, 570, 8),
]))

# The update announcement: a banner, what is new, and one button.
write("ui_update_announce", dialog("ui_update_announce", 110, {
    "Class": "UIUpdateAnnounce", "TitleLabel": "/dialog/title", "MessageLabel": "/dialog/message",
    "BannerTexture": "/dialog/banner", "YesButton": "/dialog/btn_yes"}, 940, 1240, [
    title(550),
    obj("banner", [{"Class": "WidgetTexture", "width": 840, "height": 360, "depth": 4}], y=300),
    obj("message", [label(800, 40, 5, 34, LIGHT, pivot="Top", alignment="Left")], y=90),
    button("btn_yes", 0, -520, 460, 110, 6, YES),
]))


def row_template(name, w, depth):
    """A login row: its icon is the child "button_sprite", its caption "button_label"."""
    return obj(name, [sprite("button", w, 120, depth, (0.22, 0.24, 0.29, 1)), {"Class": "WidgetCollider"},
                      {"Class": "ButtonColor", "hover": [0.28, 0.31, 0.37, 1], "pressed": [0.17, 0.18, 0.22, 1],
                       "duration": 0.1},
                      {"Class": "WindowButton"}], [
        obj("button_sprite", [sprite("google_icon", 84, 84, depth + 2, kind="Simple")], x=-w / 2 + 70),
        obj("button_label", [label(w - 200, 60, depth + 2, 38, LIGHT, overflow="ShrinkContent", pivot="Left")],
            x=-w / 2 + 140),
    ], active=False)


# The account switch: a row for each provider of the game language.
write("ui_login_window", window("ui_login_window", 100, {
    "Class": "UILogin", "UiGrid": "/dialog/top/grid", "UiItem": "/dialog/row", "BgWindow": "/dialog/top/bg",
    "CloseButton": "/dialog/top/btn_close", "TitleLabel": "/dialog/top/title",
    "DescLabel": "/dialog/top/desc"}, [mask(), obj("dialog", [], [
        # Anchored at its top: the background grows downwards with the rows.
        obj("top", [], [
            obj("bg", [frame(860, 580) | {"pivot": "Top"}]),
            title(-70),
            obj("grid", [{"Class": "WidgetGrid", "arrangement": "Vertical", "cellHeight": 140, "cellWidth": 700,
                          "hideInactive": True, "pivot": "Top"}], y=-200),
            obj("desc", [label(740, 60, 5, 30, DIM, alignment="Center") | along("/dialog/top/bg", 0, 40, 100)]),
            close_button(400, -30, 8),
        ], y=420),
        row_template("row", 700, 6),
    ])]))

# The desktop login: rows that a configuration names, under a fixed button.
write("ui_pc_login_window", window("ui_pc_login_window", 100, {
    "Class": "UIPcLogin", "uiGrid": "/dialog/top/grid", "uiItem": "/dialog/row", "spBg": "/dialog/top/bg",
    "btnNormal": "/dialog/top/btn_normal"}, [mask(), obj("dialog", [], [
        obj("top", [], [
            obj("bg", [frame(860, 200) | {"pivot": "Top"}]),
            button("btn_normal", 0, -100, 700, 120, 6, YES),
            obj("grid", [{"Class": "WidgetGrid", "arrangement": "Vertical", "cellHeight": 140, "cellWidth": 700,
                          "pivot": "Top"}], y=-240),
        ], y=420),
        row_template("row", 700, 6),
    ])]))


def detail_rows(prefix_fields, names, top, depth=5):
    """Pairs of a name and a value, one line each."""
    rows = []
    for i, name in enumerate(names):
        y = top - i * 62
        rows.append(obj(name, [label(320, 44, depth, 32, DIM, overflow="ShrinkContent", pivot="Right",
                                     alignment="Right")], x=-40, y=y))
        rows.append(obj(name + "_v", [label(400, 44, depth, 32, LIGHT, overflow="ShrinkContent", pivot="Left",
                                            alignment="Left")], x=0, y=y))
    return rows


# The banned account: its details, the reason, the time left, two answers and the copy actions.
banned_rows = ["player_name", "player_id", "kingdom_id", "player_level", "ban_reason"]
write("ui_account_banned", dialog("ui_account_banned", 110, {
    "Class": "UIAccountBanned", "TitleLabel": "/dialog/title", "MessageLabel": "/dialog/message",
    "MessageLabel2": "/dialog/message_label2", "MessageLabel3": "/dialog/message3",
    "MessageLabel4": "/dialog/message4",
    "PlayerNameLabel": "/dialog/player_name", "PlayerNameLabel2": "/dialog/player_name_v",
    "PlayerIDLabel": "/dialog/player_id", "PlayerIDLabel2": "/dialog/player_id_v",
    "KingdomIDLabel": "/dialog/kingdom_id", "KingdomIDLabel2": "/dialog/kingdom_id_v",
    "PlayerLevelLabel": "/dialog/player_level", "PlayerLevelLabel2": "/dialog/player_level_v",
    "BanReasonLabel": "/dialog/ban_reason", "BanReasonLabel2": "/dialog/ban_reason_v",
    "YesButton": "/dialog/btn_yes", "NoButton": "/dialog/btn_no"}, 940, 1300, [
    title(580),
    obj("message", [label(820, 40, 5, 34, LIGHT, alignment="Center")], y=480),
    *detail_rows(None, banned_rows, 380),
    obj("message3", [label(820, 50, 5, 40, GOLD, overflow="ShrinkContent", alignment="Center")], y=40),
    obj("message4", [label(820, 40, 5, 30, DIM, alignment="Center")], y=-40),
    obj("message_label2", [label(820, 40, 5, 30, [0.55, 0.75, 1, 1], alignment="Center"),
                           {"Class": "WidgetCollider"}, {"Class": "WindowButton"}], y=-150),
    button("btn_copy", -225, -290, 380, 90, 6, NO, "Copy contact"),
    button("btn_copy2", 225, -290, 380, 90, 6, NO, "Copy ID"),
    button("btn_yes", -225, -520, 380, 110, 6, YES),
    button("btn_no", 225, -520, 380, 110, 6, NO),
]))

# The network repair: a message while the native side works, and a close button.
write("ui_auto_repair", dialog("ui_auto_repair", 110, {
    "Class": "UIAutoRepair", "TitleLabel": "/dialog/title", "MessageLabel": "/dialog/message",
    "CloseButton": "/dialog/btn_close"}, 900, 480, [
    title(170),
    obj("message", [label(760, 46, 5, 36, LIGHT, alignment="Center")], y=20),
    obj("spinner", [sprite("disc", 40, 40, 5, GOLD, "Simple")], y=-140),
    close_button(420, 210, 8),
]))

# The repair's result: the account's details, one or two answers and copy actions.
repair_rows = ["player_name", "player_id", "kingdom_id", "player_level", "castle_level"]
write("ui_auto_repair_res", dialog("ui_auto_repair_res", 110, {
    "Class": "UIAutoRepairRes", "TitleLabel": "/dialog/title", "MessageLabel": "/dialog/message",
    "MessageLabel2": "/dialog/message2", "MessageLabel3": "/dialog/message_label3",
    "PlayerNameLabel": "/dialog/player_name", "PlayerNameLabel2": "/dialog/player_name_v",
    "PlayerIDLabel": "/dialog/player_id", "PlayerIDLabel2": "/dialog/player_id_v",
    "KingdomIDLabel": "/dialog/kingdom_id", "KingdomIDLabel2": "/dialog/kingdom_id_v",
    "PlayerLevelLabel": "/dialog/player_level", "PlayerLevelLabel2": "/dialog/player_level_v",
    "CastleLevelLabel": "/dialog/castle_level", "CastleLevelLabel2": "/dialog/castle_level_v",
    "YesButton": "/dialog/btn_yes", "NoButton": "/dialog/btn_no", "CopyButton": "/dialog/btn_copy"}, 940, 1200, [
    title(530),
    obj("message", [label(820, 40, 5, 34, LIGHT, alignment="Center")], y=430),
    *detail_rows(None, repair_rows, 330),
    obj("message2", [label(820, 40, 5, 30, DIM, alignment="Center")], y=-20),
    obj("message_label3", [label(820, 40, 5, 30, [0.55, 0.75, 1, 1], alignment="Center"),
                           {"Class": "WidgetCollider"}, {"Class": "WindowButton"}], y=-120),
    button("btn_copy", 0, -250, 380, 90, 6, NO, "Copy details"),
    button("btn_yes", 0, -470, 380, 110, 6, YES),
    button("btn_no", 225, -470, 380, 110, 6, NO) | {"Active": False},
]))

# The customer-service frame: a top bar with the title and a close button; the native view fills the rest.
write("ui_chat_sdk_window", window("ui_chat_sdk_window", 130, {
    "Class": "UISdkChat", "TitleLabel": "/top/title", "spTop": "/top", "spBot": "/bottom", "version": "1"}, [
    # The bar keeps to the screen's top, however tall the screen, since the native view starts 114 below it.
    obj("top", [sprite("white", 8000, 114, 1, (0.1, 0.11, 0.14, 1), "Simple") | along("/", 1, -119, -5),
                {"Class": "WidgetCollider"}], [
        obj("title", [label(600, 60, 3, 44, GOLD, "Support", overflow="ShrinkContent", alignment="Center")]),
        close_button(470, 0, 4),
    ], y=903),
    obj("bottom", [sprite("white", 8000, 1806, 0, (0.93, 0.94, 0.96, 1), "Simple")
                   | {"bottomAnchor": {"target": "/", "relative": 0, "absolute": 5},
                      "topAnchor": {"target": "/", "relative": 1, "absolute": -119}}], y=-57),
]))
