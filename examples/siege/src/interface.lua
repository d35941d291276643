-- The interface of a page: a UI root laid out for 1280 by 720 and scaled to fit any screen, and its camera,
-- which clears to the page's colour.
local Interface = {}

function Interface.Open(pageRoot, background)
    local ui = WidgetTools.CreateUI(pageRoot)
    ui.scalingStyle, ui.manualWidth, ui.manualHeight = RootScaling.Constrained, 1280, 720
    ui.fitWidth, ui.fitHeight = true, true
    ui:UpdateScale()
    local camera = WidgetTools.FindCamera(ui)
    camera.ClearFlags = ClearFlags.SolidColor
    camera.BackgroundColor = background
    return ui, camera
end

return Interface
