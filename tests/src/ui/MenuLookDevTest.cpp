// Temporary: screenshots for looking at the menu. Not part of the suite.
#include "tests/src/ui/MenuFixture.h"

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/input/Input.h"

TEST(MenuLookDev, Screens)
{
    // Runs only when MENU_SHOTS is set; its value does not matter.
    if (!getenv("MENU_SHOTS")) GTEST_SKIP();
    TempDir data;
    // The folders are set before StartGame(), so the works saved below go to a temporary place
    // while the pictures come from the built package.
    Folders::SetPersistentDataPath(data.Path().string());
    Folders::SetTemporaryCachePath((data / ".cache").string());
    Folders::SetPackagePath(MONDRAKE_PACKAGE_BUILD_DIR);
    Audio::UseSilent();
    SdlPlatformOptions options;
    options.headless = true;
    SdlPlatform platform(options);
    ASSERT_TRUE(platform.IsReady());
    ASSERT_TRUE(StartGame(GameOptions{}));
    for (int i = 0; i < 60; ++i) platform.Step();
    platform.Screenshot("/tmp/s_library.png");
    SavedWorksList& saves = *MainManager::Instance()->GetSavedWorksList();
    auto catalogue = *DataManager::Instance()->AllImages();
    // Half-coloured and finished works.
    for (int k = 0; k < 5; ++k) {
        const ImageInfo& info = catalogue.Images()[static_cast<std::size_t>(k)];
        std::shared_ptr<Texture2D> pic;
        DataManager::Instance()->GetImageAsset(info, [&](bool ok, std::shared_ptr<Texture2D> t) { if (ok) pic = t; });
        // The picture may arrive during the call or a few frames later, so up to five frames pass
        // while `pic` is empty.
        for (int i = 0; i < 5 && !pic; ++i) platform.Step();
        if (!pic) continue;
        Texture2D progress(pic->width(), pic->height());
        // Even k copies the whole picture, odd k only the rows below half the height: 0 and 1 of
        // 4. The same parity sets the completed flag, making works 0, 2 and 4 finished and 1 and 3
        // half done.
        for (int y = 0; y < pic->height(); ++y)
            for (int x = 0; x < pic->width(); ++x)
                if (k % 2 == 0 || y < pic->height() / 2) progress.SetPixel32(x, y, pic->GetPixel32(x, y));
        saves.Save(info, progress.EncodeToPNG(), nullptr, k % 2 == 0);
    }
    // Goes through another scene and back, so the next shot shows a library opened after the
    // saves.
    SceneManager::LoadScene("2DScene");
    MainManager::Instance()->StartLibrary(MainMenuPage::Library);
    for (int i = 0; i < 60; ++i) platform.Step();
    platform.Screenshot("/tmp/s_library_works.png");
    MainMenu::Instance()->MyWorkButtonClick();
    for (int i = 0; i < 40; ++i) platform.Step();
    platform.Screenshot("/tmp/s_myworks.png");
    auto* works = MainMenu::Instance()->m_myWorksWindow.Get();
    auto* row = works->Groups()[0].Get();
    // The second work of the first row, so at least two saves must have gone through.
    row->Tile(1)->Click();
    for (int i = 0; i < 20; ++i) platform.Step();
    platform.Screenshot("/tmp/s_sheet.png");
    ActionSheetWrapper::actionSheet->OnButtonClick(0);
    for (int i = 0; i < 5; ++i) platform.Step();
    MainMenu::Instance()->QuestionButtonClick();
    for (int i = 0; i < 40; ++i) platform.Step();
    platform.Screenshot("/tmp/s_settings.png");
    for (const auto& id : saves.GetSaves()) saves.Delete(id);
    SceneManager::LoadScene("2DScene");
    // Opens straight on the works page, now with its saves deleted, for the look of the empty
    // list.
    MainManager::Instance()->StartLibrary(MainMenuPage::MyWorks);
    for (int i = 0; i < 40; ++i) platform.Step();
    platform.Screenshot("/tmp/s_empty.png");
}
