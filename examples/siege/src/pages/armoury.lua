-- The armoury: 1,000 pieces of kit in a grid of five a row, and the 200 banners of the realm in a strip two
-- high that scrolls sideways. Each grid recycles a few cells as it scrolls; the grids are scrolled part way,
-- so the picture shows cells from the middle of each.
local Interface = require("interface")
local Page = { Title = "Armoury: recycling grids" }

local V = Vector3.New
local Cell = 110

local Grids = {
    {
        title = "Kit (1,000)",
        count = 1000,
        perRow = 5,
        rows = 7, -- cells kept: the view's four rows and a row beyond each edge, and one to spare
        width = 560,
        height = 440,
        at = V(-300, 30, 0),
        scrollTo = 417, -- pixels down
        tint = function(n) return Color.New(0.30 + (n % 5) * 0.08, 0.33, 0.45 - (n % 3) * 0.06, 1) end,
    },
    {
        title = "Banners (200)",
        count = 200,
        perRow = 2,
        rows = 6,
        width = 440,
        height = 220,
        at = V(330, 30, 0),
        horizontal = true,
        scrollTo = 3355, -- pixels to the right
        tint = function(n) return Color.New(0.55, 0.25 + (n % 4) * 0.1, 0.2 + (n % 7) * 0.05, 1) end,
    },
}

local function sprite(parent, name, depth)
    local made = WidgetTools.AddSprite(parent, nil, name, depth)
    assert(ResCache.SetUISprite(made, "gallery/widgets", name), "the gallery's atlas did not load")
    return made
end

local function label(parent, text, depth, size)
    local made = WidgetTools.AddLabel(parent, FontsManager.Instance:GetFont(), text, depth)
    made.fontSize = size
    made.overflowMethod = LabelOverflow.ClampContent
    made.alignment = TextAlignment.Center
    return made
end

local function buildGrid(ui, grid)
    local frame = sprite(ui.SceneObject, "frame", 0)
    frame.type = SpriteType.Sliced
    frame:SetDimensions(grid.width + 24, grid.height + 80)
    frame.Transform.LocalPosition = grid.at
    local title = label(frame.SceneObject, grid.title, 3, 24)
    title:SetDimensions(grid.width, 36)
    title.color = Color.New(0.35, 0.2, 0.08, 1)
    title.Transform.LocalPosition = V(0, grid.height / 2 + 18, 0)

    local panel = WidgetTools.AddPanel(frame.SceneObject, 1)
    panel.Transform.LocalPosition = V(0, -16, 0)
    panel.clipping = PanelClipping.SoftClip
    panel.baseClipRegion = Vector4.New(0, 0, grid.width, grid.height)
    panel.clipSoftness = Vector2.New(4, 4)
    local scroll = panel.SceneObject:AddComponent(WidgetScrollView)
    scroll.movement = grid.horizontal and WidgetScrollView.Movement.Horizontal
        or WidgetScrollView.Movement.Vertical
    local content = WidgetTools.AddChild(panel.SceneObject, "cells")
    content.Transform.LocalPosition = V(-grid.width / 2 + Cell / 2, grid.height / 2 - Cell / 2, 0)

    local list = content:AddComponent(MultiRowWrapContent)
    list.itemSize, list.rowWidth, list.rowNum = Cell, Cell, grid.perRow
    -- Rows of a vertical grid count down from 0, columns of a horizontal one up.
    if grid.horizontal then
        list.minIndex, list.maxIndex = 0, grid.count - 1
    else
        list.minIndex, list.maxIndex = -(grid.count - 1), 0
    end
    local cells = {}
    for i = 1, grid.rows * grid.perRow do
        local back = sprite(content, "white", 2)
        back.SceneObject.Name = "cell" .. i
        back:SetDimensions(Cell - 8, Cell - 8)
        back.SceneObject:AddComponent(WidgetCollider)
        back.SceneObject:AddComponent(WidgetDragScrollView)
        local number = label(back.SceneObject, "", 3, 22)
        number:SetDimensions(Cell - 16, 40)
        cells[back.SceneObject.Name] = { back = back, number = number }
    end
    list.onInitializeItem = function(object, _, realIndex)
        local cell, n = cells[object.Name], realIndex + 1
        cell.number.text = "#" .. n
        cell.back.color = grid.tint(n)
    end
    return list, scroll
end

function Page.Show(pageRoot)
    local ui = Interface.Open(pageRoot, Color.New(0.16, 0.20, 0.27, 1))
    local lists = {}
    for i, grid in ipairs(Grids) do
        lists[i] = { buildGrid(ui, grid) }
    end
    Routine.Yield() -- The grids start, and take their panels' movements from now on.

    for i, grid in ipairs(Grids) do
        local list, scroll = lists[i][1], lists[i][2]
        list:SortBasedOnScrollMovement()
        local distance, step = grid.scrollTo, 97
        while distance > 0 do
            local move = math.min(step, distance)
            scroll:MoveRelative(grid.horizontal and V(-move, 0, 0) or V(0, move, 0))
            distance = distance - move
        end
        print(("  %s: scrolled %d pixels"):format(grid.title, grid.scrollTo))
    end
    Routine.Yield()
end

return Page
