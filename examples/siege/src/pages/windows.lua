-- The framework's own windows, opened as a game opens them: a tip, and an alert that asks and answers once.
local Interface = require("interface")

local Page = { Title = "The framework's windows" }

function Page.Show(root)
    Interface.Open(root, Color.New(0.16, 0.18, 0.22, 1))
    UIManager.ShowTip("The catapult is loaded")
    local answers = {}
    local question = "The enemy is at the gate. Do you hold it?"
    UIManager.ShowAlert("The gate", question, "Hold", "Flee", true, function(hold)
        answers[#answers + 1] = hold
    end)
    for _ = 1, 10 do
        Routine.Yield()
    end
    -- As the player's back key does: the alert answers "Flee". Then it is asked again and left open.
    UIManager.Close("ui_alert", true)
    local answered = #answers == 1 and answers[1] == false
    assert(answered and not UIManager.IsOpen("ui_alert"), "the alert did not answer")
    print("  the garrison flees")
    UIManager.ShowAlert("The gate", question, "Hold", "Flee", true, nil)
    for _ = 1, 3 do
        Routine.Yield()
    end
end

function Page.Hide()
    UIManager.Close("ui_alert")
    UIManager.Close("ui_tip")
end

return Page
