#pragma once
// A fresh store home with an open settings box per test; the error hook is captured.

#include "core/bloc/state_holder.h"
#include "features/settings/data/settings_repository.h"
#include "support/storage_test_support.h"

#include <QStringList>

namespace settingstest {

class SettingsTestBase : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        m_previousHook = StateHolderBase::setErrorHook([this](const QString &tag, std::exception_ptr error) {
            errors.append(tag + QStringLiteral(": ") + StateHolderBase::describe(error));
        });
        box = open(QString::fromLatin1(SettingsRepository::kBoxName));
    }
    void TearDown() override {
        StateHolderBase::setErrorHook(m_previousHook);
        BoxTestBase::TearDown();
    }

    // Closes and opens the settings box again, as the next start of the application finds it.
    void restart(BoxOpenOptions options = {}) { box = reopen(box, std::move(options)); }

    std::shared_ptr<Box> box;
    QStringList errors;

private:
    StateHolderBase::ErrorHook m_previousHook;
};

}  // namespace settingstest
