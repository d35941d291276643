-- A battle framed by both battle cameras: the left half follows each soldier's box, the right half the
-- armies' middle on the ground, and both climb and tilt as the armies spread. Beside it a duel plays as a
-- kill-cam: the bullet flies through four shots of its own, filmed by a virtual-camera brain in the inset
-- below.
local Scenery = require("scenery")

local Page = { Title = "A battle under two cameras, and a kill-cam" }

local V = Vector3.New
local SceneLayer, GroundLayer = 10, 9
local scene, units, battle, war, onUpdate

local function soldier(colour, position, facing)
    local object = scene:Node(colour, position)
    object.Layer = SceneLayer
    object.Transform.EulerAngles = V(0, facing, 0)
    local unit = object:AddComponent(SkinningAnimation)
    unit:Init("Soldiers/soldier_001/soldier_001_" .. colour, "")
    unit:PlayAnim("moving", ESAWrapMode.LOOP, true)
    return object.Transform
end

--- The soldier model, its parts moved under `holder` so that the holder's animator finds them by path.
local function dress(holder)
    local model = ResCache.AddSceneObject(holder.SceneObject, "Soldiers/soldier_001/soldier_001")
    for i = model.Transform.ChildCount, 1, -1 do
        model.Transform:GetChild(i - 1):SetParent(holder, false)
    end
    holder:GetComponent(Animator):Rebind()
end

local function duel()
    local shot = ResCache.AddSceneObject(scene.root, "battle/killcam")
    shot.Transform.LocalPosition = V(14, 0, -4)
    local find = function(path) return shot.Transform:Find(path) end
    dress(find("Shooter"))
    dress(find("Target"))
    local brass = scene:Paint("Qel/Unlit", 1, 0.85, 0.3)
    scene:Place("Sphere", brass, V(0, 0, 0), V(0.12, 0.12, 0.3), find("Aim/Bullet"))
    scene:Place("Sphere", scene:Paint("Qel/Unlit", 1, 0.6, 0.1), V(0, 0, 0), V(0.4, 0.4, 0.4), find("Flash"))

    local view = scene:Node("kill-cam view")
    local camera = view:AddComponent(Camera)
    camera.Depth, camera.ClearFlags = 1, ClearFlags.SolidColor
    camera.BackgroundColor = Color.New(0.1, 0.1, 0.12, 1)
    camera.Viewport = Rect.New(0.34, 0.02, 0.32, 0.36)
    local brain = view:AddComponent(VirtualCameraBrain)
    brain.DefaultBlend = { Style = CameraBlendStyle.EaseInOut, Time = 0.25 }
    -- The brain's activations reach the event component's table through the call wired to them.
    local events = view:AddComponent(CameraBrainLuaEvent)
    brain.CameraActivatedCalls = { { Target = view, Method = "CallLuaCameraActivatedFunc" } }
    Page.cuts = 0
    events.luaTable = { cameraActivated = function() Page.cuts = Page.cuts + 1 end }
    return shot:GetComponent(Animation)
end

--- The opening cut-scene: a timeline flies a camera down over the armies, then hides it for the
--- battle cameras.
local function opening()
    local node = scene:Node("opening camera")
    node:AddComponent(Camera).Depth = 2
    local fly = AnimationClip.New()
    fly.Name = "fly"
    fly:SetCurve("", "localPosition.y", AnimationCurve.Linear(0, 26, 1.5, 6))
    fly:SetCurve("", "localPosition.z", AnimationCurve.Linear(0, -30, 1.5, -15))
    fly:SetCurve("", "localEulerAngles.x", AnimationCurve.Linear(0, 45, 1.5, 18))
    local timeline = TimelineAsset.New()
    local moves = timeline:CreateAnimationTrack("moves")
    local flight = AnimationPlayableAsset.New()
    flight.clip = fly
    moves:CreateClip(flight, 0, 1.5, "fly")
    local show = ControlPlayableAsset.New()
    show.sourceSceneObject = { exposedName = "", defaultValue = node }
    timeline:CreateControlTrack("shows"):CreateClip(show, 0, 1.5, "show")
    local director = scene:Node("opening"):AddComponent(PlayableDirector)
    director.playableAsset = timeline
    director:SetGenericBinding(moves, node:AddComponent(Animation))
end

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    local ground = scene:Place("Plane", scene:Paint("Qel/Lit", 0.45, 0.55, 0.32), V(0, 0, 0), V(30, 1, 30))
    ground.Layer = GroundLayer
    local sun = scene:Node("sun"):AddComponent(Light)
    sun.Type, sun.Color = LightType.Directional, Color.New(1, 0.94, 0.82, 1)
    sun.Transform.EulerAngles = V(50, -30, 0)
    -- The battle cameras clear only depth; this one lays the sky behind both.
    local sky = scene:Node("sky"):AddComponent(Camera)
    sky.Depth, sky.CullingMask, sky.ClearFlags = -2, 0, ClearFlags.SolidColor
    sky.BackgroundColor = Color.New(0.55, 0.7, 0.85, 1)

    units = {}
    for file = 1, 5 do
        for rank = 1, 2 do
            units[#units + 1] = soldier("red", V((file - 3) * 1.2, 0, -5 - rank * 1.3), 0)
            units[#units + 1] = soldier("blue", V((file - 3) * 1.2 + 2, 0, 5 + rank * 1.3), 180)
        end
    end

    -- Both are tuned down from their defaults, which suit larger battles.
    battle = scene:Node("battle camera"):AddComponent(BattleCamera)
    battle.HeightMin, battle.HeightMax = 6, 12
    battle:CreateCamera()
    battle:GetCamera().Viewport = Rect.New(0, 0, 0.5, 1)
    battle:InitCamera(V(0, 0, 0), true)
    for _, unit in ipairs(units) do battle:AddData(unit, 0.5, 0.9) end

    war = scene:Node("war camera"):AddComponent(WarCamera)
    war.HeightMin, war.HeightMax = 9, 15
    war:CreateCamera()
    war:GetCamera().Viewport = Rect.New(0.5, 0, 0.5, 1)
    war:InitCamera(units, false)

    local marching = false
    onUpdate = function(deltaTime)
        for _, unit in ipairs(units) do
            local at = unit.LocalPosition
            if marching and math.abs(at.z) > 1.2 then
                unit.LocalPosition = V(at.x, 0, at.z - (at.z > 0 and 1 or -1) * deltaTime * 2.2)
            end
        end
        battle:UpdateCamera()
        war:UpdateCamera(units)
    end
    UpdateBeat:Add(onUpdate)

    local fire = duel()
    opening()
    Routine.WaitSeconds(1.5)
    marching = true
    Routine.WaitSeconds(2.5)
    marching = false
    war:Shake(true)
    fire:Play("fire")
    -- The picture is taken in the second shot, with the bullet in flight.
    Routine.WaitSeconds(1.3)
    assert(Page.cuts >= 3, "the kill-cam's brain did not switch to its shots")
    print(("  The kill-cam's brain has gone live on %d cameras."):format(Page.cuts))
end

function Page.Hide()
    UpdateBeat:Remove(onUpdate)
    scene:Clear()
end

return Page
