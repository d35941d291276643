-- The drawing pad: one finger paints black on a white pad, which stops once a quarter of it is painted and
-- keeps its picture for the next visit. Here a script draws a castle's outline; the key C clears the pad.
local Interface = require("interface")
local Page = { Title = "The drawing pad (paint with a finger, C clears)" }

local V = Vector3.New
local brush, onUpdate

--- The pad's place in reference pixels, a screen counted as 1080 wide, and the same in the interface's units.
local function layout(ui)
    local referenceHeight = Screen.Height * 1080 / Screen.Width
    local size = Vector2.New(900, math.min(referenceHeight - 120, 620))
    local perReference = Screen.Width / 1080 * ui.pixelSizeAdjustment
    return size, perReference
end

--- A castle's outline in texture pixels of a pad `width` by `height`.
local function outline(width, height)
    local w, h = width, height
    local points = {
        { 0.15, 0.2 }, { 0.15, 0.65 }, { 0.22, 0.65 }, { 0.22, 0.58 }, { 0.29, 0.58 }, { 0.29, 0.65 },
        { 0.36, 0.65 }, { 0.36, 0.5 }, { 0.64, 0.5 }, { 0.64, 0.65 }, { 0.71, 0.65 }, { 0.71, 0.58 },
        { 0.78, 0.58 }, { 0.78, 0.65 }, { 0.85, 0.65 }, { 0.85, 0.2 }, { 0.57, 0.2 }, { 0.57, 0.35 },
        { 0.5, 0.42 }, { 0.43, 0.35 }, { 0.43, 0.2 }, { 0.15, 0.2 },
    }
    local path = {}
    for i, p in ipairs(points) do
        path[i] = V(p[1] * w, p[2] * h, 0)
    end
    return path
end

function Page.Show(root)
    local ui = Interface.Open(root, Color.New(0.3, 0.33, 0.38, 1))
    local size, perReference = layout(ui)
    local holder = WidgetTools.AddChild(ui.SceneObject, "pad")
    holder:SetActive(false)
    brush = holder:AddComponent(Brush)
    brush.standardSize, brush.texSize, brush.offset = size, size, Vector2.New(0, -30)
    brush.rapid, brush.maxPercent = 6, 0.25
    brush.tex = Texture2D.New(2, 2)
    holder:SetActive(true)
    brush:Init()

    local pad = WidgetTools.AddTexture(holder, brush.tex, 1)
    pad:SetDimensions(size.x * perReference, size.y * perReference)
    pad.Transform.LocalPosition = V(0, -30 * perReference, 0)
    local label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "", 2)
    label.overflowMethod = LabelOverflow.ResizeFreely
    label.Transform.LocalPosition = V(0, 320, 0)
    local function report()
        label.text = ("Painted %.1f%% of the pad"):format(brush:GetPercent() * 100)
    end

    if brush:GetPercent() == 0 then
        local path = outline(brush.tex.Width, brush.tex.Height)
        for i = 2, #path do
            brush:DrawTex(path[i], path[i - 1])
            if i % 4 == 0 then
                Routine.Yield()
            end
        end
        brush:Save()
    end
    report()
    print(("  The pad is %d by %d pixels, %.1f%% painted."):format(brush.tex.Width, brush.tex.Height,
        brush:GetPercent() * 100))
    function onUpdate()
        if Input.WasKeyPressed(KeyCode.C) then
            brush:Clear()
        end
        report()
    end
    UpdateBeat:Add(onUpdate)
    Routine.Yield()
end

function Page.Hide()
    UpdateBeat:Remove(onUpdate)
end

return Page
