# MCI media devices: the MIDI sequencer with its port menu and CD audio. Every
# function is a command to MCI or a window-manager call.
qx_win32_sources(mci_device.cpp midi_sequencer.cpp midi_menu.cpp cd_audio.cpp)
# AVI playback: MCI video in a window and the AVIFile frame thread
qx_win32_sources(avi_window.cpp avi_thread.cpp)
