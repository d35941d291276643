-- Bundles: the garrison comes from templates in the package, and the winter map from the server on first use.
local await = require("await")
local Scenery = require("scenery")

local Page = { Title = "A garrison for the winter pass" }

local V = Vector3.New
local Map = "maps/winter/pass.scene"
local scene, archers

local function fetchMap()
    if ResManager.IsLocalAsset(Map) then
        print("  The map is on the device.")
        return
    end
    local bytes = 0
    local status = await(function(done)
        ResCache.DownloadAssets("winter", { Map }, done, function(_, downloaded)
            bytes = downloaded
        end)
    end)
    assert(status == DownloadStatus.Success, "the map did not come")
    print(("  The map was left out of the package; %d bytes came from the server."):format(bytes))
end

--- The templates are bare posts of command; the page gives each man a body to be seen by.
local function dress(man, coat, skin)
    scene:Place("Capsule", coat, V(0, 1.2, 0), V(1, 1.2, 1), man)
    scene:Place("Sphere", skin, V(0, 2.8, 0), V(0.7, 0.7, 0.7), man)
end

local function man(post, colours)
    local knight = ResCache.AddSceneObject(post, "units/garrison/knight")
    local _, archer, loader = await(function(done)
        ResCache.AddSceneObjectAsync(post, "units/garrison/archer", done)
    end)
    print(("  %s: a %s and an %s"):format(post.Name, knight.Name, archer.Name))
    archer.Transform.LocalPosition = V(1.6, 0, 0.4)
    dress(knight, colours.steel, colours.skin)
    dress(archer, colours.green, colours.skin)
    -- Each post stands on stone that reaches down to the snow.
    local height = post.Transform.Position.y + 1.5
    scene:Place("Cube", colours.stone, V(0.8, -0.3 - height / 2, 0.2), V(4, height, 4), post)
    return loader
end

--- Snow with pines, a pale sky and a view up the pass.
local function buildView()
    local ground = scene:Place("Plane", scene:Paint("Qel/Lit", 0.86, 0.9, 0.95), V(0, -1.5, 22), V(10, 1, 10))
    ground.Name = "snowfield"
    local pine = scene:Paint("Qel/Lit", 0.15, 0.32, 0.22)
    local random = 7
    for i = 1, 24 do
        random = (random * 1103 + 12345) % 4096
        local x, z = (random % 90) - 45, 8 + (i * 37) % 60
        if math.abs(x - 3) > 9 or z > 48 then
            scene:Place("Capsule", pine, V(x, 1, z), V(1.6, 2.6 + (random % 3), 1.6))
        end
    end
    local sun = scene:Node("sun", V(0, 20, 0))
    sun.Transform.EulerAngles = V(50, -30, 0)
    local light = sun:AddComponent(Light)
    light.Type, light.Intensity = LightType.Directional, 1.1
    local camera = scene:Node("camera", V(3, 10, -20)):AddComponent(Camera)
    camera.ClearFlags, camera.BackgroundColor = ClearFlags.SolidColor, Color.New(0.72, 0.8, 0.9, 1)
    camera.Transform:LookAt(V(3, 2, 20))
    camera.FieldOfView = camera.Aspect > 1 and 50 or 75
end

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    local web = assert(os.getenv("SIEGE_WEB"), "this page needs the servers that ./run starts")
    QelUtils.SetCdnUrl(web .. "res/")
    fetchMap()

    local pass = await(function(done)
        SceneUtils.LoadSceneAsync("pass", Map, SceneLoadMode.Additive, done)
    end)
    local colours = {
        steel = scene:Paint("Qel/Lit", 0.55, 0.6, 0.7),
        green = scene:Paint("Qel/Lit", 0.25, 0.5, 0.3),
        skin = scene:Paint("Qel/Lit", 0.95, 0.8, 0.65),
        stone = scene:Paint("Qel/Lit", 0.5, 0.5, 0.55),
    }
    for _, post in ipairs(pass:GetRootObjects()) do
        archers = man(post, colours)
    end
    print(("  The archers share one loader, with %d references."):format(archers.RefCount))
    buildView()
end

-- Giving up the pass gives back every reference that its men held.
function Page.Hide()
    SceneUtils.SceneLoadedCallback = nil
    ResCache.CancelDownload("winter")
    if SceneUtils.HasLoadedScene("pass") then
        local loader = archers
        SceneUtils.UnloadScene("pass", function()
            assert(not loader or loader.RefCount == 0, "a reference outlived its archer")
            print("  The pass is given up, and every reference is back.")
        end)
    end
    if scene then
        scene:Clear()
    end
    scene, archers = nil, nil
end

return Page
