-- A castle in the evening sun, built from primitives and two meshes. The number keys switch the quality.
local Page = { Title = "A lit castle (keys 1 to 8 switch the quality)" }

local Scenery = require("scenery")

local V = Vector3.New
local scene, camera, onUpdate

local function paint(r, g, b, texture)
    return scene:Paint("Qel/Lit", r, g, b, texture)
end

--- Courses of stones, each a little lighter or darker than its neighbours.
local function masonry()
    local texture = scene:Keep(Texture2D.New(64, 64, TextureFormat.RGB24, true))
    for y = 0, 63 do
        for x = 0, 63 do
            local course = math.floor(y / 8)
            local along = (x + course * 8) % 64
            local shade = 0.92 + 0.08 * math.sin(course * 12.9 + math.floor(along / 16) * 78.2)
            shade = (y % 8 == 0 or along % 16 == 0) and 0.72 or shade
            texture:SetPixel(x, y, Color.New(shade, shade, shade, 1))
        end
    end
    texture:Apply(false)
    return texture
end

local function buildCastle()
    local stones = masonry()
    local stone, round = paint(0.8, 0.75, 0.68, stones), paint(0.8, 0.75, 0.68, stones)
    local trim, roof, wood = paint(0.72, 0.68, 0.62), paint(0.7, 0.25, 0.18), paint(0.3, 0.19, 0.11)
    local banner, window = paint(0.15, 0.3, 0.75), paint(0, 0, 0)
    round.MainTextureScale = Vector2.New(3, 2)
    window:SetColor("_EmissionColor", Color.New(1.5, 1, 0.4, 1))
    local spire, pyramid = scene:Spire(16, 0.5, true), scene:Spire(4, 0.5, true)

    local function flag(x, y, z)
        scene:Place("Cube", wood, V(x, y + 0.6, z), V(0.07, 1.6, 0.07))
        scene:Place("Cube", banner, V(x + 0.5, y + 1.1, z), V(1, 0.55, 0.04))
    end
    local function tower(x, z, width, height)
        scene:Place("Cylinder", round, V(x, height / 2, z), V(width, height / 2, width))
        scene:Place("Cylinder", trim, V(x, height, z), V(width * 1.15, 0.25, width * 1.15))
        scene:Place(spire, roof, V(x, height + 0.25, z), V(width * 1.35, width * 1.15, width * 1.35))
        scene:Place("Cube", window, V(x, height - 1.3, z - width / 2), V(0.3, 0.7, 0.1))
        flag(x, height + width * 1.15, z)
    end

    for along = -4.5, 4.5, 3 do
        for _, side in ipairs({ -6, 6 }) do
            scene:Place("Cube", stone, V(along, 1.6, side), V(3, 3.2, 1))
            scene:Place("Cube", stone, V(side, 1.6, along), V(1, 3.2, 3))
            for offset = -1, 1 do
                scene:Place("Cube", trim, V(along + offset, 3.45, side * 1.05), V(0.6, 0.5, 0.4))
                scene:Place("Cube", trim, V(side * 1.05, 3.45, along + offset), V(0.4, 0.5, 0.6))
            end
        end
    end
    for corner = 0, 3 do
        tower(corner % 2 * 12 - 6, math.floor(corner / 2) * 12 - 6, 2.6, 5.4)
    end

    scene:Place("Cube", round, V(0, 3.8, 1), V(5, 7.6, 5))
    scene:Place(pyramid, roof, V(0, 7.6, 1), V(8, 3, 8))
    tower(2.4, 3.2, 2, 11.5)
    for x = -1.4, 1.4, 1.4 do
        scene:Place("Cube", window, V(x, 6, -1.5), V(0.45, 0.9, 0.1))
        scene:Place("Cube", window, V(-2.5, 6, x + 1), V(0.1, 0.9, 0.45))
    end

    scene:Place("Cube", stone, V(0, 2.2, -6.3), V(3.8, 4.4, 1.8))
    scene:Place(pyramid, roof, V(0, 4.4, -6.3), V(6, 1.3, 3.2))
    scene:Place("Cube", wood, V(0, 0.9, -7.2), V(1.8, 1.8, 0.1))
    scene:Place("Cylinder", wood, V(0, 1.8, -7.2), V(1.8, 0.049, 1.8)).Transform.EulerAngles = V(90, 0, 0)
    for _, x in ipairs({ -1.4, 1.4 }) do
        scene:Place("Sphere", window, V(x, 2.2, -7.35), V(0.25, 0.35, 0.25))
        local torch = scene:Node("torch", V(x, 2.2, -8)):AddComponent(Light)
        torch.Color, torch.Range, torch.Intensity = Color.New(1, 0.55, 0.2, 1), 5, 1
    end
end

local function buildLand()
    local grass, path = paint(0.42, 0.56, 0.26), paint(0.68, 0.58, 0.42)
    local needles, bark, rock = paint(0.18, 0.38, 0.22), paint(0.35, 0.24, 0.15), paint(0.42, 0.47, 0.52)
    local fir, peak = scene:Spire(7, 0.5, true), scene:Spire(5, 0.5, true)
    scene:Place("Plane", grass, V(0, 0, 0), V(80, 1, 80))
    scene:Place("Plane", path, V(0, 0.02, -37), V(0.22, 1, 6))
    for i = 1, 150 do
        local angle, distance = i * 2.39996, 14 + i * 0.33
        local x, z, size = math.cos(angle) * distance, math.sin(angle) * distance, 1 + 0.3 * math.sin(i * 7)
        -- The way to the gate and the view from the camera stay open.
        if z > -4 or x > 5 or x < z * 1.6 - 6 then
            scene:Place("Cube", bark, V(x, 0.4, z), V(0.3, 0.8, 0.3))
            scene:Place(fir, needles, V(x, 0.7, z), V(2.4, 2.6, 2.4) * size)
            scene:Place(fir, needles, V(x, 0.7 + 1.4 * size, z), V(1.7, 2.2, 1.7) * size)
        end
    end
    for i = -7, 7 do
        local angle, height = 0.5 + i * 0.16, 22 + 9 * math.sin(i * 2.3)
        local foot = V(math.sin(angle), 0, math.cos(angle)) * 170
        scene:Place(peak, rock, foot, V(85, height, 85)).Transform.EulerAngles = V(0, i * 50, 0)
    end
end

local function buildView()
    local sun = scene:Node("sun"):AddComponent(Light)
    sun.Type, sun.Shadows = LightType.Directional, LightShadows.Soft
    sun.Color, sun.Intensity = Color.New(1, 0.86, 0.66, 1), 1.05
    sun.Transform.EulerAngles = V(32, -52, 0)

    local haze = Color.New(0.85, 0.83, 0.8, 1)
    RenderSettings.Skybox = scene:Keep(Material.New(Shader.Find("Qel/Skybox")))
    RenderSettings.Skybox:SetColor("_HorizonColor", haze)
    RenderSettings.Skybox:SetColor("_GroundColor", haze)
    RenderSettings.AmbientMode = AmbientMode.Trilight
    RenderSettings.AmbientSkyColor = Color.New(0.44, 0.52, 0.66, 1)
    RenderSettings.AmbientEquatorColor = Color.New(0.46, 0.48, 0.56, 1)
    RenderSettings.AmbientGroundColor = Color.New(0.28, 0.27, 0.22, 1)
    RenderSettings.FogMode, RenderSettings.FogColor = FogMode.Linear, haze
    RenderSettings.FogStartDistance, RenderSettings.FogEndDistance = 35, 270

    local grading = scene:Node("grading"):AddComponent(Volume).Profile
    grading:Set("ColorGrading", "toneMapping", 1)
    grading:Set("ColorGrading", "contrast", 8)
    grading:Set("ColorGrading", "saturation", 8)

    camera = scene:Node("camera", V(-17, 11, -29)):AddComponent(Camera)
    camera.Transform:LookAt(V(0, 5, 0))
    camera.FieldOfView = camera.Aspect > 1 and 36 or 62
    GraphicsManager.SetShadowDistance(90)
end

-- The key of each switch is its position. All start as on.
local switches = {
    { "shadows", GraphicsManager.SetEnableMainLightShadow },
    { "sharp shadows", function(on) GraphicsManager.SetShadowResolution(on and 2048 or 512) end },
    { "cascades", function(on) GraphicsManager.SetShadowCascadeCount(on and 2 or 1, V(0.5, 0, 0)) end },
    { "torches", function(on) GraphicsManager.SetMaxAdditionalLightsCount(on and 4 or 0) end },
    { "full render scale", function(on) GraphicsManager.SetRenderScale(on and 1 or 0.5) end },
    { "anti-aliasing", function(on) camera:SetAntialiasing(on and 2 or 0, AntialiasingQuality.High) end },
    {
        "high dynamic range and colour grading",
        function(on)
            GraphicsManager.SetEnableHDR(on)
            camera:EnablePostProcessing(on)
        end,
    },
    { "fog", function(on) RenderSettings.Fog = on end },
}

local function set(switch, on)
    switch.on = on
    switch[2](on)
end

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    buildCastle()
    buildLand()
    buildView()

    function onUpdate()
        for number, switch in ipairs(switches) do
            if Input.WasKeyPressed(KeyCode["Digit" .. number]) then
                set(switch, not switch.on)
                print(("  %s: %s"):format(switch[1], switch.on and "on" or "off"))
            end
        end
    end
    UpdateBeat:Add(onUpdate)

    for _, on in ipairs({ false, true }) do
        for _, switch in ipairs(switches) do
            set(switch, on)
        end
        Routine.Yield()
        local draws = Graphics.DrawCount
        Routine.Yield()
        print(("  every switch %s: %d draws"):format(on and "on" or "off", Graphics.DrawCount - draws))
    end
end

function Page.Hide()
    UpdateBeat:Remove(onUpdate)
    RenderSettings.Fog, RenderSettings.AmbientMode = false, AmbientMode.Flat
    RenderSettings.AmbientSkyColor = Color.New(0.6, 0.6, 0.6, 1)
    GraphicsManager.SetRenderScale(1)
    GraphicsManager.SetEnableHDR(false)
    scene:Clear()
end

return Page
