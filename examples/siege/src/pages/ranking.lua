-- The kingdom's ranking: 10,000 players in four languages, each list recycling 15 rows as it scrolls. The
-- lists are scrolled to different places, so the picture shows rows from the top, the middle and the end.
local Interface = require("interface")
local Page = { Title = "Ranking of 10,000 players" }

local V = Vector3.New
local Players, RowHeight, Rows = 10000, 44, 15
local Width, Height = 280, 572

local Languages = {
    {
        title = "Ranking",
        names = { "Roland", "Isolde", "Gawain", "Brienne", "Tristan", "Morgana", "Percival", "Elaine" },
        row = 0,
    },
    {
        title = "الترتيب",
        names = { "فارس", "ليلى", "يوسف", "سلمى", "خالد", "نور", "عمر", "هند" },
        rightToLeft = true,
        row = 2500,
    },
    {
        title = "排行榜",
        names = { "李白", "王昭君", "赵云", "花木兰", "诸葛亮", "貂蝉", "岳飞", "穆桂英" },
        row = 7777,
    },
    {
        title = "순위",
        names = { "김유신", "선덕여왕", "이순신", "신사임당", "강감찬", "유관순", "을지문덕", "허난설헌" },
        row = Players - 13,
    },
}

local function withThousands(number)
    local text = tostring(number)
    repeat
        local count
        text, count = text:gsub("^(%d+)(%d%d%d)", "%1,%2")
    until count == 0
    return text
end

local function sprite(parent, name, depth)
    local made = WidgetTools.AddSprite(parent, nil, name, depth)
    assert(ResCache.SetUISprite(made, "gallery/widgets", name), "the gallery's atlas did not load")
    return made
end

local function label(parent, text, depth, size, alignment, language)
    local made = WidgetTools.AddLabel(parent, FontsManager.Instance:GetFont(), text, depth)
    made.fontSize = size
    made.overflowMethod = LabelOverflow.ClampContent
    made.alignment = alignment or TextAlignment.Left
    made.isCustomLabel = language.rightToLeft or false
    return made
end

-- One row: a tinted strip with the rank, the name and the score. Right to left, the rank is on the right.
-- The row's own widget is as tall as the row, which is what the list stacks by; the strip leaves a gap.
local function makeRow(content, language, index)
    local object = WidgetTools.AddChild(content, "row" .. index)
    object:AddComponent(WidgetContainer):SetDimensions(Width - 8, RowHeight)
    local strip = sprite(object, "white", 2)
    strip:SetDimensions(Width - 8, RowHeight - 4)
    local side = language.rightToLeft and -1 or 1
    local near = language.rightToLeft and TextAlignment.Right or TextAlignment.Left
    local far = language.rightToLeft and TextAlignment.Left or TextAlignment.Right
    local rank = label(strip.SceneObject, "", 3, 16, near, language)
    rank:SetDimensions(80, 30)
    rank.Transform.LocalPosition = V(side * -(Width / 2 - 44), 0, 0)
    local name = label(strip.SceneObject, "", 3, 19, near, language)
    name:SetDimensions(110, 30)
    name.Transform.LocalPosition = V(side * 8, 0, 0)
    local score = label(strip.SceneObject, "", 3, 16, far, language)
    score:SetDimensions(76, 30)
    score.Transform.LocalPosition = V(side * (Width / 2 - 46), 0, 0)
    object:AddComponent(WidgetCollider)
    object:AddComponent(WidgetDragScrollView)
    return { object = object, strip = strip, rank = rank, name = name, score = score }
end

local function fill(row, language, number)
    local shown = number >= 1 and number <= Players
    row.strip.color = number % 2 == 0 and Color.New(0.24, 0.29, 0.38, 1) or Color.New(0.30, 0.36, 0.47, 1)
    if number <= 3 then
        local gold, silver = Color.New(0.72, 0.56, 0.2, 1), Color.New(0.55, 0.58, 0.62, 1)
        row.strip.color = ({ gold, silver, Color.New(0.58, 0.4, 0.26, 1) })[number]
    end
    row.rank.text = shown and ("#" .. withThousands(number)) or ""
    local name = language.names[(number * 5) % #language.names + 1]
    row.name.text = shown and (name .. " " .. number % 100) or ""
    row.score.text = shown and withThousands(1000000 - number * 97) or ""
end

local function buildList(ui, language, x)
    local frame = sprite(ui.SceneObject, "frame", 0)
    frame.type = SpriteType.Sliced
    frame:SetDimensions(Width + 16, Height + 88)
    frame.Transform.LocalPosition = V(x, -20, 0)
    local title = label(frame.SceneObject, language.title, 3, 26, TextAlignment.Center, language)
    title:SetDimensions(Width, 40)
    title.color = Color.New(0.35, 0.2, 0.08, 1)
    title.Transform.LocalPosition = V(0, Height / 2 + 18, 0)

    local panel = WidgetTools.AddPanel(frame.SceneObject, 1)
    panel.Transform.LocalPosition = V(0, -20, 0)
    panel.clipping = PanelClipping.SoftClip
    panel.baseClipRegion = Vector4.New(0, 0, Width, Height)
    panel.clipSoftness = Vector2.New(0, 6)
    local scroll = panel.SceneObject:AddComponent(WidgetScrollView)
    scroll.movement = WidgetScrollView.Movement.Vertical
    local content = WidgetTools.AddChild(panel.SceneObject, "rows")
    content.Transform.LocalPosition = V(0, Height / 2 - RowHeight / 2, 0)

    local list = content:AddComponent(FlexibleWrapContent)
    list.itemSize = RowHeight
    list.minIndex, list.maxIndex = -Players, -1
    local rows = {}
    for i = 1, Rows do
        local row = makeRow(content, language, i)
        row.object.Transform.LocalPosition = V(0, -(i - 1) * RowHeight, 0)
        rows[row.object.Name] = row
    end
    -- Real index -1 is the first player, -2 the second, and so on down.
    list.onInitializeItem = function(object, _, realIndex)
        fill(rows[object.Name], language, -realIndex)
    end
    return list, scroll
end

function Page.Show(pageRoot)
    local ui = Interface.Open(pageRoot, Color.New(0.16, 0.20, 0.27, 1))
    local lists = {}
    for i, language in ipairs(Languages) do
        lists[i] = { buildList(ui, language, (i - 2.5) * (Width + 28)) }
    end
    Routine.Yield()  -- The lists start, and take their panels' movements from now on.

    for i, language in ipairs(Languages) do
        local list, scroll = lists[i][1], lists[i][2]
        list:SortBasedOnScrollMovement()
        -- Scrolls in steps, as a long fling would, to the wanted row.
        local distance, step = language.row * RowHeight, 300
        while distance > 0 do
            scroll:MoveRelative(V(0, math.min(step, distance), 0))
            distance = distance - step
        end
        print(("  %s: from #%s"):format(language.title, withThousands(language.row + 1)))
    end
    Routine.Yield()
end

return Page
