-- A hero on a jetty by the sea, with a switch for each screen effect. The keys 1 to 9 and 0 switch the
-- screen blur, the blur with its window effect, the hero blur, the two anti-aliasing filters, the depth copy,
-- the map, temporal anti-aliasing, the radial blur and the heat haze of a distorting lens; the keys O and H
-- switch the ocean's waves and the hair's crown with its shadow.
local Page = { Title = "A hero by the sea (keys 1 to 9, 0, O and H switch the effects)" }

local V = Vector3.New
local root, camera, made, onUpdate, switches, crown

local function keep(asset)
    made[#made + 1] = asset
    return asset
end

local function paint(shader, r, g, b)
    local material = keep(Material.New(Shader.Find(shader)))
    material.Color = Color.New(r, g, b, 1)
    return material
end

local function node(name, position, parent)
    local object = SceneObject.New(name)
    object.Transform:SetParent((parent or root).Transform)
    object.Transform.LocalPosition = position or V(0, 0, 0)
    return object
end

local function place(shape, material, position, size, parent)
    local object = SceneObject.CreatePrimitive(PrimitiveType[shape])
    object:GetComponent(MeshRenderer).SharedMaterial = material
    object.Transform:SetParent((parent or root).Transform)
    object.Transform.LocalPosition, object.Transform.LocalScale = position, size
    return object
end

--- A hero of simple shapes: a coat, a head, and a fringe of hair cards around the back of the head. The
--- head is a packaged object: its face and the crown of hair whose shadow falls on the face.
local function buildHero()
    local hero = node("hero", V(0, 1.2, 3))
    hero.Transform.EulerAngles = V(0, 20, 0)
    place("Capsule", paint("Qel/Lit", 0.55, 0.12, 0.1), V(0, 0, 0), V(0.7, 0.9, 0.5), hero)
    crown = ResCache.AddSceneObject(hero, "units/sea_hero/head").Transform:Find("crown").SceneObject
    place("Cube", paint("Qel/Lit", 0.75, 0.7, 0.6), V(0.45, 0.1, -0.1), V(0.08, 1.4, 0.08), hero)
    local eye = paint("Qel/Lit", 0.1, 0.08, 0.06)
    for side = -1, 1, 2 do
        place("Sphere", eye, V(side * 0.09, 1.25, -0.22), V(0.06, 0.07, 0.04), hero)
    end
    -- The hair: cards over the crown and down the back of the head, of the crown's material.
    local hair = crown:GetComponent(MeshRenderer).SharedMaterial
    for i = 0, 10 do
        local angle = math.rad(-20 + i * 22)
        local card = place("Quad", hair, V(math.cos(angle) * 0.25, 1.25, math.sin(angle) * 0.2 + 0.06),
            V(0.2, 0.55, 1), hero)
        card.Transform.EulerAngles = V(-15, 90 - math.deg(angle), 0)
    end
    return hero
end

--- A flat grid of `cells` by `cells` squares, `size` metres a side, for the waves to move.
local function grid(cells, size)
    local vertices, triangles = {}, {}
    for z = 0, cells do
        for x = 0, cells do
            vertices[#vertices + 1] = V((x / cells - 0.5) * size, 0, (z / cells - 0.5) * size)
        end
    end
    for z = 0, cells - 1 do
        for x = 0, cells - 1 do
            local a = z * (cells + 1) + x
            for _, corner in ipairs({ a, a + cells + 1, a + 1, a + 1, a + cells + 1, a + cells + 2 }) do
                triangles[#triangles + 1] = corner
            end
        end
    end
    local mesh = keep(Mesh.New())
    mesh.Vertices = vertices
    mesh.Triangles = triangles
    mesh:RecalculateNormals()
    return mesh
end

--- The sea: a grid that the ocean's waves move while its configurator is enabled. The configurator is a
--- packaged object's inactive child, with the butterfly tables and the spectrum and transform materials.
local function buildSea()
    local sea = node("sea", V(0, -0.5, 45))
    sea:AddComponent(MeshFilter).SharedMesh = grid(96, 110)
    sea:AddComponent(MeshRenderer).SharedMaterial = keep(Material.New(Shader.Find("Qel/Ocean")))
    return ResCache.AddSceneObject(root, "effects/sea/ocean").Transform:Find("waves").SceneObject
end

local function buildShore()
    place("Cube", paint("Qel/Lit", 0.5, 0.36, 0.22), V(0, 0.3, 4), V(3, 0.6, 14))
    for i = 0, 5 do
        place("Cylinder", paint("Qel/Lit", 0.36, 0.25, 0.16), V(i % 2 * 3 - 1.5, 0, math.floor(i / 2) * 5),
            V(0.3, 1, 0.3))
    end
    place("Plane", paint("Qel/Lit", 0.86, 0.78, 0.58), V(0, 0.01, -12), V(10, 1, 2))
    for i, at in ipairs({ V(-18, 0, 60), V(22, 0, 75), V(-40, 0, 90) }) do
        place("Cube", paint("Qel/Lit", 0.5, 0.55, 0.5), at + V(0, 3 + i, 0), V(8 + i * 3, 6 + i * 2, 6))
    end
end

local function buildView()
    local sun = node("sun"):AddComponent(Light)
    sun.Type, sun.Shadows, sun.Color = LightType.Directional, LightShadows.Soft, Color.New(1, 0.88, 0.7, 1)
    sun.Transform.EulerAngles = V(30, 40, 0)
    local haze = Color.New(0.75, 0.84, 0.92, 1)
    RenderSettings.Skybox = keep(Material.New(Shader.Find("Qel/Skybox")))
    RenderSettings.Skybox:SetColor("_HorizonColor", haze)
    -- The camera is packaged with its two anti-aliasing filters, which are off.
    camera = ResCache.AddSceneObject(root, "effects/sea/camera"):GetComponent(Camera)
    camera.Transform.Position = V(1.2, 2.6, -1.5)
    camera.Transform:LookAt(V(0, 2, 4))
end

--- A view from above of the jetty, copied reduced into "_MapRangeTexture" and shown on a board. The map's
--- camera and its range copy, with a renderer of its own, are a packaged object.
local function buildMap(switch)
    local eye = ResCache.AddSceneObject(switch, "effects/sea/map").Transform:Find("map camera")
    eye:GetComponent(Camera).TargetTexture = keep(RenderTexture.New(256, 256, 24))
    local view = keep(Material.New(Shader.Find("Qel/Map Range View")))
    local board = place("Quad", view, V(-2.2, 2.4, 5), V(1.2, 1.2, 1))
    board.Transform.EulerAngles = V(0, -20, 0)
    board:SetActive(false)
    return board
end

--- A mask for the window effect: bright at the edges of the frame, dark inside.
local function edgeMask()
    local mask = keep(Texture2D.New(16, 16))
    for y = 0, 15 do
        for x = 0, 15 do
            local edge = math.max(math.abs(x - 7.5), math.abs(y - 7.5)) / 7.5
            mask:SetPixel(x, y, Color.New(edge ^ 4, edge ^ 4, edge ^ 4, 1))
        end
    end
    mask:Apply()
    return mask
end

local function buildSwitches()
    local function holder(name)
        local object = node(name)
        object:SetActive(false)
        return object
    end
    local blur = holder("screen blur"):AddComponent(ScreenBlurConfigurator)
    blur.BlurIterations = 2
    local framed = holder("window blur"):AddComponent(ScreenBlurConfigurator2)
    framed.needEffect, framed.EffectEdgeMask = true, edgeMask()
    framed.RadialBlurColor = Color.New(1, 0.95, 0.85, 1)
    framed.DistortColor = Color.New(0.443, 0.341, 0.325, 1)
    framed.UIPixelNumTopLeftRight = V(20, 40, 40)
    -- The hero blur, the depth copy and the map are packaged objects, each placed under a switch of its own.
    local function packaged(name, path)
        local switch = holder(name)
        ResCache.AddSceneObject(switch, path)
        return switch
    end
    local hero = packaged("hero blur", "effects/sea/hero_blur")
    local depth = packaged("depth copy", "effects/sea/depth_copy")
    local mapHolder = holder("map switch")
    local board = buildMap(mapHolder)
    -- The camera's filters, told apart by their class names.
    local filters = {}
    for _, component in ipairs(camera.SceneObject:GetComponents(Component)) do
        filters[Type.Name(Type.Of(component))] = component
    end
    local function object(switch)
        return {
            get = function() return switch.IsActiveSelf end,
            set = function(on) switch:SetActive(on) end,
        }
    end
    local function enabled(component)
        return {
            get = function() return component.Enabled end,
            set = function(on) component.Enabled = on end,
        }
    end
    local heroSwitch = object(hero)
    return {
        { "screen blur", object(blur.SceneObject) },
        { "window blur", object(framed.SceneObject) },
        { "hero blur at render scale 1.5", {
            get = heroSwitch.get,
            set = function(on)
                GraphicsManager.SetRenderScale(on and 1.5 or 1)
                heroSwitch.set(on)
            end,
        } },
        { "SMAA", enabled(filters.SubpixelMorphologicalAntialiasing) },
        { "FXAA", enabled(filters.FastApproximateAntiAliasing) },
        { "depth copy", object(depth) },
        { "map", {
            get = function() return board.IsActiveSelf end,
            set = function(on)
                board:SetActive(on)
                mapHolder:SetActive(on)
            end,
        } },
    }
end

--- The volume of the post-processing effects, and a lens that distorts what lies behind it.
local function buildPost()
    camera:EnablePostProcessing(true)
    local volume = node("effects volume"):AddComponent(Volume)
    local profile = volume.Profile
    profile:Set("RadialBlur", "sampleDistance", 2)
    local lens = place("Sphere", paint("Qel/Unlit", 1, 1, 1), V(-0.9, 2.2, 2.5), V(0.8, 0.8, 0.8))
    lens:GetComponent(MeshRenderer).SharedMaterial:SetFloat("_Distortion_ON", 1)
    lens:GetComponent(MeshRenderer).SharedMaterial:SetFloat("_DistortionPower", 0.6)
    lens:SetActive(false)
    local hazy = lens:AddComponent(DistortionRender)
    local function setting(effect, name, on, off)
        return {
            get = function() return profile:Get(effect, name) ~= off end,
            set = function(value) profile:Set(effect, name, value and on or off) end,
        }
    end
    return {
        { "temporal anti-aliasing", {
            get = function() return RenderPipeline.Active:GetRenderData(0).TAA end,
            set = function(on) GraphicsManager.SetTAAEnable(on) end,
        } },
        { "radial blur", setting("RadialBlur", "intensity", 0.8, 0) },
        { "heat haze", {
            get = function() return lens.IsActiveSelf end,
            set = function(on)
                lens:SetActive(on)
                hazy.Enabled = on
                profile:Set("Distortion", "on", on)
            end,
        } },
    }
end

local function flip(number)
    local name, switch = switches[number][1], switches[number][2]
    switch.set(not switch.get())
    print(("  %s %s"):format(name, switch.get() and "on" or "off"))
end

function Page.Show(pageRoot)
    root, made = pageRoot, {}
    buildView()
    buildShore()
    buildHero()
    switches = buildSwitches()
    for _, switch in ipairs(buildPost()) do
        switches[#switches + 1] = switch
    end
    local ocean = buildSea()
    switches[#switches + 1] = { "ocean (key O)", {
        get = function() return ocean.IsActiveSelf end,
        set = function(on) ocean:SetActive(on) end,
    } }
    switches[#switches + 1] = { "hair crown and its shadow (key H)", {
        get = function() return crown.IsActiveSelf end,
        set = function(on) crown:SetActive(on) end,
    } }
    function onUpdate()
        for number = 1, #switches do
            local letters = { KeyCode.O, KeyCode.H }
            local key = number <= 10 and KeyCode["Digit" .. number % 10] or letters[number - 10]
            if Input.WasKeyPressed(key) then
                flip(number)
            end
        end
    end
    UpdateBeat:Add(onUpdate)
    -- Each effect once on and off (the hair's shadows off and on), then the map, SMAA, the heat haze, the
    -- waves and the hair's shadows stay on for the picture.
    for number = 1, #switches do
        flip(number)
        Routine.Yield()
        Routine.Yield()
        flip(number)
    end
    flip(4)
    flip(7)
    flip(10)
    flip(11)
    Routine.Yield()
    Routine.Yield()
end

function Page.Hide()
    UpdateBeat:Remove(onUpdate)
    for _, switch in ipairs(switches or {}) do
        if switch[2].get() then
            switch[2].set(false)
        end
    end
    for _, asset in ipairs(made) do
        Object.Destroy(asset)
    end
end

return Page
