-- What this build of the scripts is. The next release that ./run serves says otherwise.
return { version = "1.0.0", notes = "The first release." }
