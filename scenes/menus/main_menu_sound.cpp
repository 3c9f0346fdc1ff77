/*
 * Builds the menu's sound objects and the hidden mixer panel, then wires them to the
 * HandleMainMenu it is given. Control runs both ways: button and slider events call the menu's
 * toggle and volume methods, while the menu receives references to the icons and sliders plus the
 * picture names for both mute states. Click handlers hold engine references and test them on each
 * call, since they may outlive the component they call. Music and button clips belong to a
 * separate manager object, which the Back button signals through a static flag.
 */
#include "scenes/menus/main_menu_sound.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/main_menu_sfx.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/menus/handle_main_menu.h"
#include "scenes/common/palette.h"
#include "scenes/common/screen_sound.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

// Positions below are centres measured from the panel's lower-left corner. In the 900-wide panel
// an icon at x 150 covers 75 to 225 and a slider at x 560 covers 300 to 820, so changing one width
// means checking the gap of 75 between them.
constexpr glm::vec2 kPanelSize{900, 900};
constexpr glm::vec2 kIconSize{150, 150};
constexpr glm::vec2 kSliderSize{520, 60};
constexpr glm::vec2 kBackSize{360, 120};
constexpr float kIconX = 150;
constexpr float kSliderX = 560;
constexpr float kMusicRowY = 620;
constexpr float kSfxRowY = 380;
// The sliders run in decibels from the mixer's silence to full volume, so a
// muted level saved as -80 shows as the slider's lowest position.
constexpr float kSilentDecibels = -80.0f;
constexpr float kFullDecibels = 0.0f;
constexpr glm::vec4 kTrack = rgb(60, 62, 90);

// Turns a centre into the corner offset that a {0, 0} pin takes, by subtracting half the size. The
// music icon, centred on (150, 620) and 150 square, gets the offset (75, 545).
engine::Object& at(engine::World& world, const char* name, engine::Object& parent, glm::vec2 centre, glm::vec2 size) {
  return engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, centre - size * 0.5f));
}

// The track object carries the Slider itself, and its child fill shows the level. Value and fill
// amount both start at their maximum, so the bar agrees with 0 dB before another level is set.
engine::Slider& addDecibelSlider(engine::World& world, engine::Object& panel, const char* name, float y) {
  engine::Object& track = at(world, name, panel, {kSliderX, y}, kSliderSize);
  track.addComponent<engine::Image>(engine::ImageDef{.color = kTrack});
  engine::Object& fill =
      engine::createUiObject(world, std::string(name) + "Fill", &track, engine::UiRectDef::fill(4, 4, 4, 4));
  // The fill ignores raycasts so that a press on the coloured part still lands on the track, where
  // the Slider sits.
  auto& fillImage = fill.addComponent<engine::Image>(engine::ImageDef{.color = palette::kAccent,
                                                                      .fillMethod = engine::FillMethod::Horizontal,
                                                                      .fillAmount = 1.0f,
                                                                      .raycastTarget = false});
  auto& slider = track.addComponent<engine::Slider>(
      engine::SliderDef{.minValue = kSilentDecibels, .maxValue = kFullDecibels, .value = kFullDecibels});
  slider.setFill(&fillImage);
  return slider;
}

// Returns the Image rather than the Button because the menu keeps the picture, which has an on and
// an off version. Callers that need the button fetch it from the image's object.
engine::Image& addIconButton(engine::World& world, engine::Object& panel, const char* name, const char* picture,
                             float y, std::function<void()> onClick) {
  engine::Object& object = at(world, name, panel, {kIconX, y}, kIconSize);
  auto& image = object.addComponent<engine::Image>(engine::ImageDef{.picture = picture});
  object.addComponent<engine::Button>().onClick.add(std::move(onClick));
  return image;
}

// Music and clicks get a source each, so the looping music in the Music group does not share its
// source with button clips. The manager is handed both sources by reference and its clips by name.
void buildMenuSoundManager(engine::World& world) {
  engine::Object& object = world.createObject("MainMenuSound");
  auto& music = world.createObject("MenuMusic", &object)
                    .addComponent<engine::AudioSource>(engine::AudioSourceDef{
                        .volume = kScreenMusicVolume, .loop = true, .group = engine::MixerGroup::Music});
  auto& clicks = world.createObject("MenuClicks", &object).addComponent<engine::AudioSource>();
  auto& sound = object.addComponent<game::mainMenuSoundManager>();
  sound.aSource_BackgroundMusic = music.refAs<engine::AudioSource>();
  sound.aClip_BGmusic = "aClip_BGmusic";
  sound.aSource_clickEvents = clicks.refAs<engine::AudioSource>();
  sound.aClip_PlayButtonPress = "aClip_PlayButtonPress";
  sound.aClip_LevelsButtonPress = "aClip_LevelsButtonPress";
  sound.aClip_BackButtonPress = "aClip_BackButtonPress";
  sound.aClip_ExitButtonPress = "aClip_ExitButtonPress";
  sound.aClip_OtherStuffButtonPress = "aClip_OtherStuffButtonPress";
  sound.aClip_Chest = "aClip_Chest";
  sound.aClip_ChestDenied = "aClip_ChestDenied";
}

}  // namespace

// Call this after "ExtraLifeButton" has been built: the ad sound is attached by looking that name
// up, active or not, and is silently left out when nothing is found.
void buildMainMenuSound(engine::World& world, engine::Object& canvas, game::HandleMainMenu& menu) {
  buildMenuSoundManager(world);

  // This source sits on the same object as mainMenuSFX, which is given a clip name here but no
  // source reference.
  canvas.addComponent<engine::AudioSource>();
  auto& sfx = canvas.addComponent<game::mainMenuSFX>();
  sfx.aClip_SFX = "aClip_SFX";
  engine::Ref<game::mainMenuSFX> sfxRef = sfx.refAs<game::mainMenuSFX>();
  // The mute buttons click as they switch; a muted effects channel keeps that quiet too.
  auto clickSound = [sfxRef] {
    if (sfxRef) sfxRef->PlaySFX();
  };
  // the video button is the canvas's ad sound
  if (engine::Object* video = world.findIncludingInactive("ExtraLifeButton"))
    if (auto* button = video->getComponent<engine::Button>())
      button->onClick.add([sfxRef] {
        if (sfxRef) sfxRef->AdSFX();
      });

  // The menu, not the panel, keeps the settings: the mute states apply at
  // scene start and the levels are saved on leaving, whether or not the
  // panel was ever opened.
  engine::Ref<game::HandleMainMenu> menuRef = menu.refAs<game::HandleMainMenu>();

  engine::Object& panel = engine::createUiObject(world, "SoundPanel", &canvas, engine::UiRectDef::centered(kPanelSize));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  panel.addComponent<game::audioMixer>();
  engine::Object& title = at(world, "SoundPanelTitle", panel, {kPanelSize.x / 2, 810}, {700, 100});
  title.addComponent<engine::Text>(
      engine::TextDef{.text = "Sound", .fontSize = 72, .color = palette::kAccent, .bold = true, .shrinkToFit = true});

  // The starting picture is the same name as musicON, so the icon shows the unmuted state until
  // the menu changes it. The effects button follows the same pattern.
  menu.music_btn = addIconButton(world, panel, "MusicButton", "music_on", kMusicRowY, [menuRef] {
                     if (menuRef) menuRef->toggleBGmusic_clickEvent();
                   }).refAs<engine::Image>();
  // The dereferences need no check because addIconButton has just put a Button on this object. The
  // click sound joins the toggle as a second listener on the same event.
  menu.music_btn->object().getComponent<engine::Button>()->onClick.add(clickSound);
  menu.musicON = "music_on";
  menu.musicOFF = "music_off";
  menu.sound_btn = addIconButton(world, panel, "SFXButton", "sound_on", kSfxRowY, [menuRef] {
                     if (menuRef) menuRef->toggleSFX_clickEvent();
                   }).refAs<engine::Image>();
  menu.sound_btn->object().getComponent<engine::Button>()->onClick.add(clickSound);
  menu.soundON = "sound_on";
  menu.soundOFF = "sound_off";

  // The listener is added only after the slider has its starting value, so building the panel does
  // not itself report 0 dB to the menu as a change.
  engine::Slider& musicSlider = addDecibelSlider(world, panel, "MusicSlider", kMusicRowY);
  musicSlider.onValueChanged.add([menuRef](float volume) {
    if (menuRef) menuRef->SetBGMusicVolume(volume);
  });
  menu.musicSlider = musicSlider.refAs<engine::Slider>();
  engine::Slider& sfxSlider = addDecibelSlider(world, panel, "SFXSlider", kSfxRowY);
  sfxSlider.onValueChanged.add([menuRef](float volume) {
    if (menuRef) menuRef->SetSFXvolume(volume);
  });
  menu.sfxSlider = sfxSlider.refAs<engine::Slider>();

  engine::Ref<engine::Object> panelRef = panel.ref();
  addMenuButton(world, panel, "SoundPanelBack", "Back", {kPanelSize.x / 2, 130}, kBackSize, [panelRef] {
    if (!panelRef) return;
    panelRef->setActive(false);
    game::mainMenuSoundManager::back_Click = true;
  });
  // Hidden last, once its contents are built and the menu holds its references. Back only
  // deactivates the panel, so those references stay valid for the next opening.
  panel.setActive(false);
}

}  // namespace scenes
