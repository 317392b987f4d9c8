#include "sim/ports/sim_alerts.h"

namespace tuckly::sim {

int SimAlerts::runModal(const AlertDescription& alert) {
    if (isTerminated_())
        return kAlertAbortedReturn;
    ModalUi& ui = desktop_.ui();
    const std::size_t index = ui.showAlert(process_, alert, desktop_.now());
    // The modal loop (the modal-panel mode): events and main-queue work keep running until the
    // alert is answered; default-mode timers wait for it to close.
    desktop_.runLoop().runUntil(LoopMode::modalPanel,
                                [&] { return !ui.alert(index).isOpen() || isTerminated_(); });
    if (isTerminated_())
        ui.abortAlert(index);
    else if (ui.alert(index).isOpen())
        ui.answerAutomatically(index);  // no more input will ever come
    return ui.alert(index).returnCode();
}

}  // namespace tuckly::sim
