-- Labels: markup, effects, a gradient, the four alignments, wrapping, shrinking and the ellipsis, a link,
-- text in a clipped panel, and the typewriter.
local Section = { Title = "Labels and fonts" }

local V = Vector3.New

local function label(parent, text, x, y, width, depth)
    local made = WidgetTools.AddLabel(parent, FontsManager.Instance:GetFont(), "", depth or 2)
    made.pivot = WidgetPivot.TopLeft
    made.overflowMethod = width and LabelOverflow.ResizeHeight or LabelOverflow.ResizeFreely
    if width then made.width = width end
    made.text = text
    made.Transform.LocalPosition = V(x, y, 0)
    return made
end

local function buildMarkup(area)
    label(area, "[b]Bold[/b], [i]italic[/i], [u]underlined[/u], [s]struck[/s]", -190, 300)
    label(area, "[ff6060]Red[-], [60ff60]green[-] and [6080ff]blue[-] banners", -190, 272)
    local big = label(area, "The Siege", -190, 240)
    big.fontSize = 40
    big.applyGradient = true
    big.gradientTop, big.gradientBottom = Color.New(1, 0.9, 0.4, 1), Color.New(0.8, 0.4, 0.1, 1)
    big.effectStyle, big.effectColor = LabelEffect.Shadow, Color.New(0, 0, 0, 1)
    big.effectDistance = Vector2.New(2, 2)
    local outlined = label(area, "Outlined", 60, 236)
    outlined.fontSize = 30
    outlined.color = Color.New(0.35, 0.12, 0.05, 1)
    outlined.effectStyle, outlined.effectColor = LabelEffect.Outline8, Color.New(1, 0.85, 0.45, 1)
    outlined.effectDistance = Vector2.New(2, 2)
end

local function buildAlignments(area)
    local text = "The ram rolls up to the gate of the keep."
    for i, alignment in ipairs({ "Left", "Center", "Right", "Justified" }) do
        local made = label(area, text, -190 + ((i - 1) % 2) * 195, 180 - math.floor((i - 1) / 2) * 70, 180)
        made.fontSize = 16
        made.alignment = TextAlignment[alignment]
        made.color = Color.New(0.9, 0.9, 0.8, 1)
    end
end

local function buildFitting(area)
    local long = "A very long dispatch that cannot fit into this little box at its own size"
    local shrunk = label(area, "", -190, 40)
    shrunk.overflowMethod = LabelOverflow.ShrinkContent
    shrunk:SetDimensions(180, 40)
    shrunk.text = long
    local cut = label(area, "", 5, 40)
    cut.overflowMethod, cut.useEllipsis = LabelOverflow.ClampContent, true
    cut:SetDimensions(180, 44)
    cut.text = long
    cut.color = Color.New(0.8, 0.9, 1, 1)
    local link = label(area, "Read [url=orders][4090ff][u]the orders[/u][-][/url] of the day.", -190, -20)
    assert(link.links[1].Url == "orders", "the link was not found")
end

local function buildClippedAndTyped(area)
    local panel = WidgetTools.AddPanel(area, 3)
    panel.Transform.LocalPosition = V(0, -110, 0)
    panel.clipping = PanelClipping.SoftClip
    panel.baseClipRegion = Vector4.New(0, 0, 360, 40)
    panel.clipSoftness = Vector2.New(30, 4)
    local news = "News from the front: the walls hold, the ram is mended, bread is short."
    local scroll = label(panel.SceneObject, news, -260, 12)
    scroll.fontSize = 22

    local report = "Scouts report: [ffcc00]three[-] towers taken.\nThe king waits."
    local typed = label(area, report, -190, -160, 380)
    local typer = typed.SceneObject:AddComponent(TypewriterEffect)
    typer.charsPerSecond, typer.fadeInTime = 40, 0.2

    -- Chinese and Korean, from the fallback fonts, and Arabic, joined and read from the right even while the
    -- game runs in another language.
    label(area, "城堡已经陷落。성이 함락되었습니다.", -190, -230)
    local arabic = label(area, "سقطت [ffcc00]القلعة[-] والملك ينتظر", 190, -258)
    arabic.pivot, arabic.isCustomLabel = WidgetPivot.TopRight, true
end

function Section.Show(area)
    buildMarkup(area)
    buildAlignments(area)
    buildFitting(area)
    buildClippedAndTyped(area)
    -- Long enough for the typewriter to finish before the picture.
    for _ = 1, 90 do Routine.Yield() end
end

return Section
