// The browser build's page overlay: everything the installation attaches to
// one controller. In the browser a web page hosts the game's canvas and lays
// its own elements over it (the start menu, the status bar, the message, the
// dialogs and the texts of the question board):
//   - a RecordingRenderer (recording_renderer.h) takes the place of the
//     screen renderer;
//   - after every draw the state payload (state_payload.h) is built from its
//     record and handed to the page when it changed;
//   - at the start of every update at most one page action is collected
//     and handed to the game flow (page_bridge.h).
// The page is reached only through PageObjects, so that everything here runs
// and is tested natively against a fake page.
#pragma once

#include <memory>
#include <string>

#include "choice_engine.h"
#include "page_bridge.h"
#include "recording_renderer.h"
#include "state_payload.h"

namespace larnivo {

// Everything the installation attaches to one controller, for its lifetime:
// the bridge, the capture record, the recording renderer, and the steps
// around the plain update and draw.
class WebDomOverlay : public FrameHooks {
public:
    WebDomOverlay(ChoiceGame& game, std::string bundle, std::unique_ptr<PageObjects> page);

    // One page action, handed to the game flow, before the plain update; the
    // canvas gets the keyboard focus after an action that was carried out.
    void before_update(ChoiceGame& game) override;
    // The payload of the frame on screen, handed over when it changed.
    void after_draw(ChoiceGame& game) override;
    // The recording renderer takes the new title's constants.
    void title_changed(ChoiceGame& game) override;

    BrowserOverlayBridge& bridge() { return bridge_; }
    RecordingRenderer& renderer() { return renderer_; }
    const OverlayCapture& capture() const { return capture_; }
    const std::string& bundle() const { return bundle_; }

private:
    std::string bundle_;
    BrowserOverlayBridge bridge_;
    OverlayCapture capture_;
    RecordingRenderer renderer_;
};

// Installs the overlay on the controller with the given page access: the
// recording renderer in place of the screen renderer, and the steps around
// update and draw. Gives back the installed overlay.
WebDomOverlay& install_web_dom_overlay(ChoiceGame& game, const std::string& bundle,
                                       std::unique_ptr<PageObjects> page);

}  // namespace larnivo
