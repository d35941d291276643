-- The alliance chat: lines of rich text from the server, with emoticons and links, in several languages, and
-- an input field that sends a line of its own.
local Interface = require("interface")
local Page = { Title = "Chat" }

local V = Vector3.New
local Width = 560

local lines = {
    '<font color="#FFCC00">Sir Aldric</font>: We took '
        .. '<a href="castle:12"><font color="#66CCFF">the north keep</font></a>! '
        .. '<img src="emoticons/laugh_" fps="8">',
    '<font color="#FF8888">Lady Mira</font>: <b>Well done!</b> '
        .. '<img src="emoticons/heart"> <img src="emoticons/crown">',
    '<font color="#A0E0A0">王翼</font>：城堡已经攻下，明天进军！<img src="emoticons/sword">',
    '<font color="#C0A0FF">김민준</font>: 성을 지켜라! 곧 돌아갈게 <img src="emoticons/smile">',
    '<font color="#FFB060">فارس</font>: سقطت القلعة! '
        .. '<a href="castle:7"><font color="#66CCFF">الحصن</font></a>',
    '<p align="center"><font size="16" color="#DDDDDD" bgcolor="#00000099"> The market opens at dawn &amp; '
        .. 'closes at dusk </font></p>',
}

local function framed(parent, x, y, width, height, depth)
    local frame = WidgetTools.AddSprite(parent, nil, "frame", depth)
    assert(ResCache.SetUISprite(frame, "gallery/widgets", "frame"), "the gallery's atlas did not load")
    frame.type = SpriteType.Sliced
    frame:SetDimensions(width, height)
    frame.Transform.LocalPosition = V(x, y, 0)
    return frame
end

-- A rich label whose top left corner lies at (x, y), with the bridge that hands its links on.
local function addLine(list, html)
    local line = WidgetTools.AddChild(list.area, "line")
    local rich = line:AddComponent(HtmlRichLabel)
    local bridge = line:AddComponent(HtmlLinkBridge)
    bridge.onLinkClick = function(link)
        print("  link: " .. link)
        addLine(list, '<font color="#AAAAAA" size="16">You opened ' .. link .. '</font>')
    end
    rich.maxLineWidth = Width - 40
    rich.html = html
    line.Transform.LocalPosition = V(-Width / 2 + 20, list.y, 0)
    list.y = list.y - rich:getCompilerHeight() - 10
    return rich
end

local function addInput(parent, font, y, value, arabic)
    framed(parent, 0, y, Width, 52, 1)
    local label = WidgetTools.AddLabel(parent, font, "", 3)
    label.overflowMethod = LabelOverflow.ClampContent
    label:SetDimensions(Width - 40, 32)
    label.alignment = arabic and TextAlignment.Right or TextAlignment.Left
    label.fontSize = 22
    label.Transform.LocalPosition = V(0, y, 0)
    local input = label.SceneObject:AddComponent(WidgetInput)
    input.label = label
    input.defaultText = arabic and "اكتب رسالة" or "Say something to your alliance"
    input.activeTextColor = Color.New(0.2, 0.12, 0.05, 1)
    input.defaultColor = Color.New(0.45, 0.38, 0.3, 1)
    input.caretColor = Color.New(0.2, 0.12, 0.05, 1)
    input.isSupportArabic = arabic
    input.characterLimit = 120
    input.value = value
    return input
end

function Page.Show(pageRoot)
    local ui = Interface.Open(pageRoot, Color.New(0.12, 0.14, 0.2, 1))
    local font = FontsManager.Instance:GetFont()

    local board = WidgetTools.AddSprite(ui.SceneObject, nil, "white", 0)
    ResCache.SetUISprite(board, "gallery/widgets", "white")
    board.color = Color.New(0.07, 0.09, 0.14, 0.9)
    board:SetDimensions(Width, 470)
    board.Transform.LocalPosition = V(0, 70, 0)

    local list = { area = WidgetTools.AddChild(ui.SceneObject, "lines"), y = 290 }
    for _, html in ipairs(lines) do addLine(list, html) end

    local input = addInput(ui.SceneObject, font, -215, "", false)
    input.onSubmit = function()
        addLine(list, '<font color="#FFCC00">You</font>: ' .. input.value)
        input.value = ""
    end
    local arabic = addInput(ui.SceneObject, font, -275, "سنصل غدا 3 (الفرسان)", true)

    -- The Arabic field shows its input, so it types with the engine's own on-screen keyboard, which edits
    -- the whole value: a press on it and typing in the window add to what it holds.
    arabic.isSelected = true
    arabic.value = arabic.value .. "!"
    Routine.Yield()
    assert(arabic.isSelected and arabic.value:sub(-1) == "!", "the Arabic field lost its keyboard")

    -- Type into the first field as a player would, through the keyboard model.
    input.isSelected = true
    input:Insert("Hold the gate, 我们来了")
    Routine.Yield()
    print("  typed: " .. input.value .. " | " .. arabic.shownText)
end

return Page
