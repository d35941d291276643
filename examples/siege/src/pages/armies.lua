-- Two armies that march, fight and fall. The ranks are GPU-skinned: one bake each, drawn in one instanced
-- draw however many soldiers stand in it. Their captains walk the same model on state-machine animators. The
-- blue reserves wait far back, where the page's camera sees them with the bake's plainer mesh.
local Page = { Title = "Two armies that march, fight and fall" }

local V = Vector3.New
local Ranks, Files = 4, 8
local root, made, armies, captains

local function node(name, position)
    local object = SceneObject.New(name)
    object.Transform:SetParent(root.Transform)
    object.Transform.LocalPosition = position or V(0, 0, 0)
    return object
end

local function paint(r, g, b)
    local material = Material.New(Shader.Find("Qel/Lit"))
    material.Color = Color.New(r, g, b, 1)
    made[#made + 1] = material
    return material
end

--- A block of soldiers on the GPU, facing the enemy along z.
local function army(colour, side)
    local soldiers = {}
    for rank = 1, Ranks do
        for file = 1, Files do
            local place = V((file - Files / 2 - 0.5) * 1.1, 0, side * (6 + rank * 1.2))
            local object = node(colour .. rank .. "_" .. file, place)
            object.Transform.EulerAngles = V(0, side > 0 and 180 or 0, 0)
            local soldier = object:AddComponent(SkinningAnimation)
            soldier:Init("Soldiers/soldier_001/soldier_001_" .. colour, "camera")
            soldier:PlayAnim("moving", ESAWrapMode.LOOP, true)
            soldiers[#soldiers + 1] = { unit = soldier, rank = rank, alive = true }
        end
    end
    return { soldiers = soldiers, side = side }
end

--- Ranks that stand some 40 units from the camera, beyond the first distance of the bake.
local function reserves()
    for rank = 1, 2 do
        for file = 1, 6 do
            local object = node("reserve" .. rank .. "_" .. file, V(12 + file * 1.1, 0, 15 + rank * 1.4))
            object.Transform.EulerAngles = V(0, 180, 0)
            local soldier = object:AddComponent(SkinningAnimation)
            soldier:Init("Soldiers/soldier_001/soldier_001_blue", "camera")
            soldier:PlayAnim("idle", ESAWrapMode.LOOP, true)
        end
    end
end

local function captain(side)
    local holder = node("captain", V(-Files * 0.6 - 1, 0, side * 5))
    local soldier = ResCache.AddSceneObject(holder, "Soldiers/soldier_001/soldier_001")
    soldier.Transform.EulerAngles = V(0, side > 0 and 180 or 0, 0)
    local animator = soldier:AddComponent(Animator)
    ResCache.SetAnimatorController(animator, "Soldiers/captain.asset")
    animator:SetFloat("speed", 1)
    return animator
end

--- Each frame the living march on until the front ranks meet.
local function march(deltaTime)
    for _, side in ipairs(armies) do
        for _, s in ipairs(side.soldiers) do
            local place = s.unit.Transform.LocalPosition
            local front = 0.7 + (s.rank - 1) * 1.2
            if s.marching and math.abs(place.z) > front then
                s.unit.Transform.LocalPosition = V(place.x, 0, place.z - side.side * deltaTime * 1.6)
            elseif s.marching then
                s.marching = false
                s.unit:PlayAnim("idle", true, ESAWrapMode.LOOP, true)
            end
        end
    end
end

local function fight(blows)
    for _, side in ipairs(armies) do
        for _, s in ipairs(side.soldiers) do
            if s.alive and s.rank == 1 then s.unit:PlayAnim("attack", true, ESAWrapMode.ONCE, false) end
        end
    end
    for _, animator in ipairs(captains) do animator:SetTrigger("attack") end
    Routine.WaitSeconds(0.6)
    -- The blue front falls, file by file.
    for i, s in ipairs(armies[2].soldiers) do
        if s.rank == 1 and i % Files <= blows then
            s.alive = false
            s.unit:PlayAnim("die", true, ESAWrapMode.ONCE, false)
        end
    end
end

function Page.Show(pageRoot)
    root, made = pageRoot, {}
    local ground = SceneObject.CreatePrimitive(PrimitiveType.Plane)
    ground.Transform:SetParent(root.Transform)
    ground.Transform.LocalScale = V(4, 1, 4)
    ground:GetComponent(MeshRenderer).SharedMaterial = paint(0.45, 0.55, 0.32)
    local sun = node("sun"):AddComponent(Light)
    sun.Type, sun.Color = LightType.Directional, Color.New(1, 0.94, 0.82, 1)
    sun.Transform.EulerAngles = V(50, -30, 0)
    local camera = node("camera", V(-14, 9, -14)):AddComponent(Camera)
    camera.Transform:LookAt(V(0, 0.5, 0))
    camera.FieldOfView = camera.Aspect > 1 and 34 or 60

    armies = { army("red", -1), army("blue", 1) }
    reserves()
    for _, side in ipairs(armies) do
        for _, s in ipairs(side.soldiers) do s.marching = true end
    end
    captains = { captain(-1), captain(1) }
    UpdateBeat:Add(march)

    Routine.WaitSeconds(3.5)
    for _, animator in ipairs(captains) do animator:SetFloat("speed", 0) end
    fight(3)
    Routine.WaitSeconds(1)
    fight(6)
    captains[2]:SetBool("dead", true)
    captains[1]:SetBool("won", true)
    Routine.WaitSeconds(0.8)
    for _, s in ipairs(armies[1].soldiers) do
        if s.rank > 1 then s.unit:PlayAnim("victory", true, ESAWrapMode.LOOP, true) end
    end
    Routine.WaitSeconds(0.5)
end

function Page.Hide()
    UpdateBeat:Remove(march)
    for _, asset in ipairs(made) do Object.Destroy(asset) end
end

return Page
