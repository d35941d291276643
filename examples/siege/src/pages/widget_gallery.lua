-- The widget toolkit: one interface, in which each section shows a part of the toolkit.
local Interface = require("interface")
local Page = { Title = "Widget gallery" }

-- Each is a module in pages/gallery/ that returns { Title, Show(area, ui) }: it builds below the scene object
-- `area`, whose container widget is the section's rectangle, centred on the area's origin. It may wait.
local Sections = {
    "sprites",
    "text",
    "controls",
}

local ColumnWidth, ColumnHeight = 410, 640

function Page.Show(pageRoot)
    local ui = Interface.Open(pageRoot, Color.New(0.16, 0.20, 0.27, 1))
    local width = Screen.Width * ui.pixelSizeAdjustment
    local columns = math.max(1, math.floor(width / ColumnWidth))
    for index, name in ipairs(Sections) do
        local section = require("pages.gallery." .. name)
        local column, row = (index - 1) % columns, math.floor((index - 1) / columns)
        local area = WidgetTools.AddChild(ui.SceneObject, name)
        local x = (column - (math.min(#Sections, columns) - 1) / 2) * ColumnWidth
        area.Transform.LocalPosition = Vector3.New(x, -row * ColumnHeight, 0)
        local box = area:AddComponent(WidgetContainer)
        box:SetDimensions(ColumnWidth - 10, ColumnHeight - 10)
        print("  " .. section.Title)
        section.Show(area, ui)
    end
    Routine.Yield()
end

return Page
